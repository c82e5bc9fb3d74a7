#version 440
// The vertical half of the blur, then the frame over white or black with the appearance's grade.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 delta; // one texel vertically
    float light;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    const float sigma = 2.2;
    vec4 c = texture(source, qt_TexCoord0);
    float total = 1.0;
    for (int i = 1; i <= 7; ++i) {
        float w = exp(-0.5 * float(i * i) / (sigma * sigma));
        c += (texture(source, clamp(qt_TexCoord0 + delta * float(i), 0.0, 1.0))
              + texture(source, clamp(qt_TexCoord0 - delta * float(i), 0.0, 1.0))) * w;
        total += 2.0 * w;
    }
    c /= total;
    vec3 base = light > 0.5 ? vec3(1.0) : vec3(0.0);
    vec3 rgb = c.rgb + base * (1.0 - c.a);
    float luma = dot(rgb, vec3(0.2126, 0.7152, 0.0722));
    if (light > 0.5) {
        rgb = mix(vec3(luma), rgb, 1.35) + 0.12;
        rgb = mix(rgb, vec3(1.0), 0.52);
    } else {
        rgb = mix(vec3(luma), rgb, 1.3) + 0.06;
        rgb = (rgb - 0.5) * 1.1 + 0.5;
        rgb = mix(rgb, vec3(0.0), 0.22);
    }
    fragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0) * qt_Opacity;
}
