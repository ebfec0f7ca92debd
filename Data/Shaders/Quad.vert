#version 430 core
// Sprites and particles: the unit quad under "Model", seen through "ViewProj".
// "TexSize" repeats the picture that many times across the quad (1, 1: once).
// "ViewProj" and "Model" have the same locations (0, 1) in every program.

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
