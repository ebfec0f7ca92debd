#version 430 core
// The line in one colour.

uniform vec4 Color;

out vec4 FragColor;

void main()
{
    FragColor = Color;
}
