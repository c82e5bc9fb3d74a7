#version 440

// Fades premultiplied content in over a band along its top edge: clear at the edge, whole below it.
// As `covered` goes from 0 to 1, the content above the cover line goes instead, cut at that line:
// a bar lies there that draws it blurred.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float band;
    float coverLine;  // the cover line, as a fraction of the height
    float edge;       // one point, as a fraction of the height
    float covered;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    float soft = band > 0.0 ? smoothstep(0.0, band, qt_TexCoord0.y) : 1.0;
    float below = smoothstep(coverLine - edge * 0.5, coverLine + edge * 0.5, qt_TexCoord0.y);
    float shown = mix(soft, below, covered);
    fragColor = texture(source, qt_TexCoord0) * (shown * qt_Opacity);
}
