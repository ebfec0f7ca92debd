#version 430 core
// The atlas page tinted by the vertex colour (white for region attachments).
// Batches carry v counted from the bottom of the page (1 - the atlas's v),
// while page textures keep the image's top row at v = 0: turn it back.

in vec2 vUV;
in vec4 vColor;

uniform sampler2D tex;

out vec4 FragColor;

void main()
{
    FragColor = texture(tex, vec2(vUV.x, 1.0 - vUV.y)) * vColor;
}
