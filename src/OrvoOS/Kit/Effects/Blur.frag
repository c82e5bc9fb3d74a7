#version 440

// One pass of a separable Gaussian blur, along `direction`; two passes at right angles make the whole
// blur. With a `tint`, the pass gives the blurred shape in that colour instead (a glow).

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 direction;   // one point along the pass, in texture coordinates
    float sigma; // standard deviation, in points
    vec4 tint;   // premultiplied; transparent keeps the source's colours
};
layout(binding = 1) uniform sampler2D source;

// Taps on each side of the centre; together they cover three standard deviations.
const int taps = 12;

void main()
{
    float spacing = sigma * 3.0 / float(taps);
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int i = -taps; i <= taps; ++i) {
        float d = float(i) * spacing;
        float w = exp(-d * d / (2.0 * sigma * sigma));
        sum += w * texture(source, qt_TexCoord0 + d * direction);
        weights += w;
    }
    vec4 blurred = sum / weights;
    fragColor = (tint.a > 0.0 ? tint * blurred.a : blurred) * qt_Opacity;
}
