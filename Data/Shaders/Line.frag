#version 430 core
// The colour of the segment's vertices.

in vec4 vColor;

out vec4 FragColor;

void main()
{
    FragColor = vColor;
}
