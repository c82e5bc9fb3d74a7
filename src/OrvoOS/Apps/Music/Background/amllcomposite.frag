#version 440
// The live meshes, oldest first, each blended over the ones below by its eased fade with the
// straight-alpha rule (colour by the mesh's alpha, alpha added over).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec3 fades;
};
layout(binding = 1) uniform sampler2D mesh0;
layout(binding = 2) uniform sampler2D mesh1;
layout(binding = 3) uniform sampler2D mesh2;

vec4 over(vec4 dst, vec4 src, float fade)
{
    float a = src.a * fade;
    return vec4(src.rgb * a + dst.rgb * (1.0 - a), a + dst.a * (1.0 - a));
}

void main()
{
    vec4 c = vec4(0.0);
    c = over(c, texture(mesh0, qt_TexCoord0), fades.x);
    c = over(c, texture(mesh1, qt_TexCoord0), fades.y);
    c = over(c, texture(mesh2, qt_TexCoord0), fades.z);
    fragColor = c;
}
