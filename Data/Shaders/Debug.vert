#version 430 core
// One immediate line (sprite outlines): 2D points under "Model".

layout(location = 0) in vec2 aPosition;

layout(location = 0) uniform mat4 ViewProj;
layout(location = 1) uniform mat4 Model;

void main()
{
    gl_Position = ViewProj * Model * vec4(aPosition, 0.0, 1.0);
}
