#version 430 core
// Sprites under a camera with a light mask: as Quad.vert.

layout(location = 0) in vec2 aPosition; // unit quad, -0.5 to 0.5
layout(location = 1) in vec2 aUV;

layout(location = 0) uniform mat4 ViewProj;
layout(location = 1) uniform mat4 Model;
uniform vec2 TexSize;

out vec2 vUV;

void main()
{
    vUV = aUV * TexSize;
    gl_Position = ViewProj * Model * vec4(aPosition, 0.0, 1.0);
}
