#version 440

// Shifts the brightness of premultiplied content, leaving transparent pixels transparent.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float amount;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 c = texture(source, qt_TexCoord0);
    fragColor = vec4(clamp(c.rgb + amount * c.a, vec3(0.0), vec3(c.a)), c.a) * qt_Opacity;
}
