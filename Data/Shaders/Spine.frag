#version 430 core
// The atlas page tinted by the vertex colour (white for region attachments).

in vec2 vUV;
in vec4 vColor;

uniform sampler2D tex;

out vec4 FragColor;

void main()
{
    FragColor = texture(tex, vUV) * vColor;
}
