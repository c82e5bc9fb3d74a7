#version 440
// One axis of a Gaussian blur of sigma 2.2 texels, edges clamped.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 delta; // one texel along the blurred axis
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    const float sigma = 2.2;
    vec4 sum = texture(source, qt_TexCoord0);
    float total = 1.0;
    for (int i = 1; i <= 7; ++i) {
        float w = exp(-0.5 * float(i * i) / (sigma * sigma));
        sum += (texture(source, clamp(qt_TexCoord0 + delta * float(i), 0.0, 1.0))
                + texture(source, clamp(qt_TexCoord0 - delta * float(i), 0.0, 1.0))) * w;
        total += 2.0 * w;
    }
    fragColor = sum / total;
}
