#version 440

// A cover cut to a rounded rectangle straight from the image's texture: the middle of the texture
// fills the item (a crop, as for a square cover of a wide picture) and the corners fade out over
// one point, so a list of covers needs no offscreen pass per cover.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float radius;
    vec2 itemSize;
    vec2 crop;    // the share of the texture's width and height shown
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 p = qt_TexCoord0 * itemSize;
    vec2 halfSize = itemSize * 0.5;
    vec2 q = abs(p - halfSize) - halfSize + vec2(radius);
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float coverage = clamp(0.5 - distance, 0.0, 1.0);
    fragColor = texture(source, 0.5 + (qt_TexCoord0 - 0.5) * crop) * coverage * qt_Opacity;
}
