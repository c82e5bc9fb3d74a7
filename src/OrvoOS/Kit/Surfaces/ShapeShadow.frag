#version 440

// Up to three black drop shadows of a rounded rectangle, drawn only outside the rectangle, so a
// translucent surface laid on the shape does not show its own shadow through itself.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float corner;
    vec2 itemSize;
    vec4 shape;   // x, y, width, height of the shape inside the item
    vec4 shadow0; // opacity, blur radius, x offset, y offset
    vec4 shadow1;
    vec4 shadow2;
};

float roundedBoxDistance(vec2 p, vec2 centre, vec2 halfSize, float r)
{
    vec2 q = abs(p - centre) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float erfApprox(float x)
{
    float s = sign(x);
    x = abs(x);
    float t = 1.0 / (1.0 + 0.3275911 * x);
    float y = 1.0 - (((((1.061405429 * t - 1.453152027) * t) + 1.421413741) * t - 0.284496736) * t
                      + 0.254829592) * t * exp(-x * x);
    return s * y;
}

float shadowAlpha(vec2 p, vec4 s, float r)
{
    if (s.x <= 0.0)
        return 0.0;
    float d = roundedBoxDistance(p, shape.xy + shape.zw * 0.5 + s.zw, shape.zw * 0.5, r);
    // A blur radius spreads like two standard deviations of a Gaussian.
    float sigma = max(s.y * 0.5, 0.35);
    return s.x * 0.5 * (1.0 - erfApprox(d / (sigma * 1.41421356)));
}

void main()
{
    vec2 p = qt_TexCoord0 * itemSize;
    float r = min(corner, min(shape.z, shape.w) * 0.5);
    float outside = clamp(roundedBoxDistance(p, shape.xy + shape.zw * 0.5, shape.zw * 0.5, r) + 0.5, 0.0, 1.0);
    float a = 1.0 - (1.0 - shadowAlpha(p, shadow0, r)) * (1.0 - shadowAlpha(p, shadow1, r))
                  * (1.0 - shadowAlpha(p, shadow2, r));
    fragColor = vec4(0.0, 0.0, 0.0, a * outside) * qt_Opacity;
}
