#version 440

// The Orvo + card: a rounded rectangle filled with a two-colour linear gradient whose direction
// swings with `glow`, its edge smoothed over one pixel. Drawn in one pass, so a swing step is one
// uniform change and one frame.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float corner;
    float glow; // 0 runs bottom-left to top-right, 1 top-left to bottom-right
    vec2 itemSize;
    vec4 startColor;
    vec4 endColor;
};

float roundedBoxDistance(vec2 p, vec2 halfSize, float r)
{
    vec2 q = abs(p - halfSize) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main()
{
    vec2 p = qt_TexCoord0 * itemSize;
    vec2 from = vec2(0.0, itemSize.y * (1.0 - glow));
    vec2 along = vec2(itemSize.x, itemSize.y * glow) - from;
    float t = clamp(dot(p - from, along) / max(dot(along, along), 1e-6), 0.0, 1.0);
    float r = min(corner, min(itemSize.x, itemSize.y) * 0.5);
    float inside = clamp(0.5 - roundedBoxDistance(p, itemSize * 0.5, r), 0.0, 1.0);
    fragColor = mix(startColor, endColor, t) * (inside * qt_Opacity);
}
