#version 430 core
// Queued debug lines: world points, each with its own colour.

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;

layout(location = 0) uniform mat4 ViewProj;

out vec4 vColor;

void main()
{
    vColor = aColor;
    gl_Position = ViewProj * vec4(aPosition, 1.0);
}
