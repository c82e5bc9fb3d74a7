#version 440

// The toggle's fill with its symbol cut out: the fill gives way wherever the symbol covers it, as
// much as the symbol is opaque, so the background shows through.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};

layout(binding = 1) uniform sampler2D fillSource;
layout(binding = 2) uniform sampler2D symbolSource;

void main()
{
    fragColor = texture(fillSource, qt_TexCoord0) * ((1.0 - texture(symbolSource, qt_TexCoord0).a) * qt_Opacity);
}
