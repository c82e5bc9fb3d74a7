#version 440

// Clips the panel to its rounded rectangle and lightens a rim just inside the edge: white fading
// from the top edge downwards, added to what lies beneath rather than laid over it.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float radius;
    float rim;
};
layout(binding = 1) uniform sampler2D source;

float roundedBoxDistance(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p) - halfSize + vec2(r);
    return min(max(q.x, q.y), 0.0) + length(max(q, vec2(0.0))) - r;
}

float rimAlpha(float t)
{
    return t < 0.35 ? mix(0.32, 0.08, t / 0.35) : mix(0.08, 0.03, (t - 0.35) / 0.65);
}

void main()
{
    vec2 p = qt_TexCoord0 * size;
    float d = roundedBoxDistance(p - size * 0.5, size * 0.5, radius);
    float aa = max(fwidth(d), 0.0001);
    float inside = clamp(0.5 - d / aa, 0.0, 1.0);
    float band = inside - clamp(0.5 - (d + rim) / aa, 0.0, 1.0);
    float light = rimAlpha(qt_TexCoord0.y) * band;
    vec4 c = texture(source, qt_TexCoord0);
    fragColor = vec4(min(c.rgb + vec3(light), vec3(1.0)), min(c.a + light, 1.0)) * inside * qt_Opacity;
}
