#version 440
// One pass of a separable Gaussian blur. Taps are clamped to the part of the texture that holds
// captured content, so a blur reaching past the edge of what it blurs extends that edge instead of
// fading into transparency.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 delta;       // distance between two taps, in texture coordinates
    float sigma;      // standard deviation, in taps
    vec4 valid;       // captured content in texture coordinates: left, top, right, bottom
};
layout(binding = 1) uniform sampler2D source;

const int taps = 16;

vec4 tap(vec2 at)
{
    return texture(source, clamp(at, valid.xy, valid.zw));
}

void main()
{
    vec4 sum = tap(qt_TexCoord0);
    float total = 1.0;
    float s = max(sigma, 0.001);
    for (int i = 1; i <= taps; ++i) {
        float w = exp(-0.5 * float(i * i) / (s * s));
        sum += (tap(qt_TexCoord0 + delta * float(i)) + tap(qt_TexCoord0 - delta * float(i))) * w;
        total += 2.0 * w;
    }
    fragColor = sum / total * qt_Opacity;
}
