#version 440
// A cached blur cut to a rounded rectangle inside the item: a hard edge antialiased over one point,
// or a feather fading across its width, centred on the edge.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 region;      // the item's part of the texture: x, y, width, height in texture coordinates
    vec2 itemSize;    // in points
    vec4 shape;       // the rounded rectangle inside the item: x, y, width, height
    float corner;
    float feather;
};
layout(binding = 1) uniform sampler2D source;

float roundedBoxDistance(vec2 p, vec2 halfSize, float radius)
{
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main()
{
    vec4 color = texture(source, region.xy + qt_TexCoord0 * region.zw);
    vec2 halfSize = shape.zw * 0.5;
    float radius = min(corner, min(halfSize.x, halfSize.y));
    float d = roundedBoxDistance(qt_TexCoord0 * itemSize - (shape.xy + halfSize), halfSize, radius);
    float softness = max(feather, 1.0);
    float alpha = feather > 0.0 ? 1.0 - smoothstep(-softness * 0.5, softness * 0.5, d)
                                : clamp(0.5 - d, 0.0, 1.0);
    fragColor = color * alpha * qt_Opacity;
}
