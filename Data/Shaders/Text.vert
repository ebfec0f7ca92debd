#version 430 core
// Text meshes: glyph quads in baked pixels, placed by "Model".

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;

layout(location = 0) uniform mat4 ViewProj;
layout(location = 1) uniform mat4 Model;

out vec2 vUV;
out vec4 vColor;

void main()
{
    vUV = aUV;
    vColor = aColor;
    gl_Position = ViewProj * Model * vec4(aPosition, 1.0);
}
