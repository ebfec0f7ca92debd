#version 430 core
// Day and night pictures blended by the light mask, then the colour
// adjustments of Quad.frag (same order, same neutral values).
// The mask is the window-sized picture of the lights, drawn additively on
// black: its brightness (the largest of red, green and blue, so one-channel
// light sprites count fully) is 1 where light falls, and there the day
// picture shows; where it is 0 (dark) the night picture shows.

in vec2 vUV;

uniform sampler2D dtex; // day picture
uniform sampler2D ntex; // night picture
uniform sampler2D mask; // light mask, window-sized, rows bottom-up like the window
uniform vec2 dimensions; // window size in pixels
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
    vec3 lights = texture(mask, gl_FragCoord.xy / dimensions).rgb;
    float light = clamp(max(lights.r, max(lights.g, lights.b)), 0.0, 1.0);
    vec4 texel = mix(texture(ntex, vUV), texture(dtex, vUV), light);
    FragColor = Adjust(texel);
}
