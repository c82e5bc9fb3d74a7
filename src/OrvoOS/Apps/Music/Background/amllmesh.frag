#version 440
// The blurred cover through the mesh: zoomed and turned by the music, dithered against banding.
layout(location = 0) in vec3 color;
layout(location = 1) in vec2 uv;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float aspect;
    float volume;
    float alpha;
    float sinAngle;
    float cosAngle;
    float bass;
    float kick;
    float time;
    vec2 itemSize;
};
layout(binding = 1) uniform sampler2D cover;

float gradientNoise(vec2 p)
{
    return fract(52.9829189 * fract(dot(p, vec2(0.06711056, 0.00583715))));
}

void main()
{
    float d = (1.0 / 255.0) * gradientNoise(gl_FragCoord.xy) - 0.5 / 255.0;
    vec2 c = uv - vec2(0.2, 0.2);
    vec2 turned = vec2(cosAngle * c.x - sinAngle * c.y, sinAngle * c.x + cosAngle * c.y);
    vec4 s = texture(cover, turned * max(0.001, 1.0 - 2.0 * volume) + vec2(0.5, 0.5));
    float f = alpha * max(0.5, 1.0 - 0.5 * volume) * (1.0 + 0.22 * kick);
    fragColor = vec4(s.rgb * color * f + d, s.a * f);
}
