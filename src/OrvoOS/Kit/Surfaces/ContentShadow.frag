#version 440

// A black drop shadow of the source's own alpha: a Gaussian blur of it, moved by an offset. Blur,
// offset and strength are uniforms, so changing them frame by frame needs no new shader.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texel;     // one point, in texture coordinates
    float sigma;    // standard deviation, in points
    vec2 offset;    // shadow offset, in texture coordinates
    float strength; // opacity of the shadow under fully opaque content
};
layout(binding = 1) uniform sampler2D source;

// Taps on each side of the centre; together they cover 2.5 standard deviations.
const int taps = 6;

void main()
{
    vec2 centre = qt_TexCoord0 - offset;
    float spacing = sigma * 2.5 / float(taps);
    float sum = 0.0;
    float weights = 0.0;
    for (int y = -taps; y <= taps; ++y) {
        for (int x = -taps; x <= taps; ++x) {
            vec2 d = vec2(float(x), float(y)) * spacing;
            float w = exp(-dot(d, d) / (2.0 * sigma * sigma));
            sum += w * texture(source, centre + d * texel).a;
            weights += w;
        }
    }
    fragColor = vec4(0.0, 0.0, 0.0, strength * sum / weights) * qt_Opacity;
}
