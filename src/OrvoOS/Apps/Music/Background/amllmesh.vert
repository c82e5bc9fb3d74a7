#version 440
// One album mesh: scaled up by the kick, rippled by the bass, then fitted to the view's aspect.
// The mesh arrives in −1…1 with y upward and leaves in the item's own coordinates.
layout(location = 0) in vec2 vertexPosition;
layout(location = 1) in vec3 vertexColor;
layout(location = 2) in vec2 vertexUv;
layout(location = 0) out vec3 color;
layout(location = 1) out vec2 uv;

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

void main()
{
    vec2 pos = vertexPosition * (1.12 + kick * 0.07);
    float w = 0.015 + min(bass, 1.0) * 0.05;
    float t = time;
    vec2 a = vec2(2.2 + 0.9 * sin(0.11 * t), 1.9 + 0.8 * cos(0.07 * t));
    vec2 b = vec2(3.7 + 1.1 * cos(0.05 * t), 3.1 + 0.9 * sin(0.09 * t));
    vec2 ripple = vec2(sin(pos.y * a.x + pos.x * 0.6 + 1.3 * t), cos(pos.x * a.y - pos.y * 0.5 + 1.1 * t)) * w
                + vec2(sin(pos.x * b.x - 0.7 * t), cos(pos.y * b.y + 0.9 * t)) * 0.45 * w;
    pos += ripple;
    if (aspect > 1.0)
        pos.y *= aspect;
    else
        pos.x /= aspect;
    color = vertexColor;
    uv = vertexUv;
    vec2 item = vec2((pos.x + 1.0) * 0.5, (1.0 - pos.y) * 0.5) * itemSize;
    gl_Position = qt_Matrix * vec4(item, 0.0, 1.0);
}
