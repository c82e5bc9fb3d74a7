#version 440
// One pass of a separable Gaussian blur; the second pass also cuts out the rounded, feathered
// shape. Coordinates of the shape are points within the output item. Taps are clamped to the part
// of the texture that holds captured content, so a blur reaching past the edge of what it blurs
// extends that edge instead of fading into transparency.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 delta;       // distance between two taps, in texture coordinates
    float sigma;      // standard deviation, in taps
    vec2 itemSize;    // size of the output item, in points
    vec4 shape;       // rounded rectangle inside the item: x, y, width, height
    float corner;
    float feather;
    float masked;
    vec4 valid;       // captured content in texture coordinates: left, top, right, bottom
};
layout(binding = 1) uniform sampler2D source;

const int taps = 16;

float roundedBoxDistance(vec2 p, vec2 halfSize, float radius)
{
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

vec4 tap(vec2 at)
{
    return texture(source, clamp(at, valid.xy, valid.zw));
}

void main()
{
    vec4 sum = tap(qt_TexCoord0);
    float total = 1.0;
    float s = max(sigma, 0.001);
    for (int i = 1; i <= taps; ++i) {
        float w = exp(-0.5 * float(i * i) / (s * s));
        sum += (tap(qt_TexCoord0 + delta * float(i)) + tap(qt_TexCoord0 - delta * float(i))) * w;
        total += 2.0 * w;
    }
    vec4 color = sum / total;
    if (masked > 0.5) {
        vec2 p = qt_TexCoord0 * itemSize - (shape.xy + shape.zw * 0.5);
        vec2 halfSize = shape.zw * 0.5;
        float radius = min(corner, min(halfSize.x, halfSize.y));
        float d = roundedBoxDistance(p, halfSize, radius);
        // A hard edge is still antialiased over one point; a feather fades across its width,
        // centred on the edge of the shape.
        float softness = max(feather, 1.0);
        float alpha = feather > 0.0 ? 1.0 - smoothstep(-softness * 0.5, softness * 0.5, d)
                                    : clamp(0.5 - d, 0.0, 1.0);
        color *= alpha;
    }
    fragColor = color * qt_Opacity;
}
