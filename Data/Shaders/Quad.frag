#version 430 core
// Colour adjustments, applied in this order; the values in brackets leave the
// picture unchanged:
//   ColorShift.rgb [0, 0, 0]  added to red, green and blue;
//   Brightness     [0]        added to all three;
//   Saturation     [0.5]      0 grey, 0.5 as is, above 0.5 more vivid (mix
//                             with the luminance; a sprite's default is 0.5);
//   Contrast       [1]        scales the distance from mid-grey 0.5;
//   ColorShift.a   [1]        multiplies the picture's alpha.

in vec2 vUV;

uniform sampler2D tex;
uniform float Brightness;
uniform float Saturation;
uniform float Contrast;
uniform vec4 ColorShift;

out vec4 FragColor;

vec4 Adjust(vec4 texel)
{
    vec3 color = texel.rgb + ColorShift.rgb + vec3(Brightness);
    float grey = dot(color, vec3(0.299, 0.587, 0.114));
    color = mix(vec3(grey), color, 2.0 * Saturation);
    color = (color - 0.5) * Contrast + 0.5;
    return vec4(clamp(color, 0.0, 1.0), clamp(texel.a * ColorShift.a, 0.0, 1.0));
}

void main()
{
    FragColor = Adjust(texture(tex, vUV));
}
