#version 440
// The blur pass of backdropblur.frag for taps one texel apart, reading them in pairs: one linear
// fetch between two neighbouring texels returns their weighted sum, so the pass reads 17 texels
// instead of 33 for the same result. The item supplies the normalised weights and the offsets.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 delta;       // one texel along the pass, in texture coordinates
    vec4 valid;       // captured content in texture coordinates: left, top, right, bottom
    float centre;     // the weight of the middle tap
    vec4 nearOffsets; // pairs 1-4: where between their two taps to fetch, in texels
    vec4 farOffsets;  // pairs 5-8
    vec4 nearWeights; // the pairs' summed weights
    vec4 farWeights;
};
layout(binding = 1) uniform sampler2D source;

vec4 tap(vec2 at)
{
    return texture(source, clamp(at, valid.xy, valid.zw));
}

vec4 pair(float offset, float weight)
{
    return (tap(qt_TexCoord0 + delta * offset) + tap(qt_TexCoord0 - delta * offset)) * weight;
}

void main()
{
    vec4 sum = tap(qt_TexCoord0) * centre
        + pair(nearOffsets.x, nearWeights.x) + pair(nearOffsets.y, nearWeights.y)
        + pair(nearOffsets.z, nearWeights.z) + pair(nearOffsets.w, nearWeights.w)
        + pair(farOffsets.x, farWeights.x) + pair(farOffsets.y, farWeights.y)
        + pair(farOffsets.z, farWeights.z) + pair(farOffsets.w, farWeights.w);
    fragColor = sum * qt_Opacity;
}
