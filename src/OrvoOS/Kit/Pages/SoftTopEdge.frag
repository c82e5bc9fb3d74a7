#version 440

// Fades premultiplied content in over a band along its top edge: clear at the edge, whole below it.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float band;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    float shown = band > 0.0 ? smoothstep(0.0, band, qt_TexCoord0.y) : 1.0;
    fragColor = texture(source, qt_TexCoord0) * (shown * qt_Opacity);
}
