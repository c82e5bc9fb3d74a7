#version 440

// The wipe over a sung word: whole up to `edge`, then fading to clear over `soft` (fractions of
// the width), always from the leading to the trailing side.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float edge;
    float soft;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    float shown = 1.0 - clamp((qt_TexCoord0.x - edge) / max(soft, 0.0001), 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * (shown * qt_Opacity);
}
