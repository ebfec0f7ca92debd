#version 430 core
// The glyph atlas has one channel (red): it is the coverage of the glyph.
// "col" (vec3, set with SetVec3) tints the text; the vertex colour multiplies it.

in vec2 vUV;
in vec4 vColor;

uniform sampler2D tex;
uniform vec3 col;

out vec4 FragColor;

void main()
{
    float coverage = texture(tex, vUV).r;
    // Text sets no blend state of its own: where blending is off, a texel
    // without coverage would paint the glyph's whole box.
    if (coverage == 0.0)
        discard;
    FragColor = vec4(col * vColor.rgb, vColor.a * coverage);
}
