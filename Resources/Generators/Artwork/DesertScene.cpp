/*
 * Paints a desert landscape for a chosen moment of the day by marching over a procedural height
 * function, one image column at a time. renderDesert turns a DesertMoment into a Scene holding the
 * camera, the light direction and linear colours, which the sky and shading helpers then read.
 * Within a column, terrain gives heights, shade lights and hazes the points that show, and sky
 * fills whatever share of a pixel the sand left uncovered. The march has to run by growing
 * distance, since nearer sand decides what farther sand may still cover.
 */
#include "DesertScene.h"

#include "Noise.h"
#include "Paint.h"

#include <cmath>

namespace {

constexpr float kDeg = float(M_PI / 180.0);

struct V3 {
    float x, y, z;
};
// Divides by the length, so v must not be zero. The view rays and surface normals passed in have
// one component fixed at 1.
inline V3 normalized(V3 v)
{
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float frac(float v) { return v - std::floor(v); }

// A dune's cross-section: a long gentle windward rise to a sharp crest, then a short steep slip face.
inline float ridge(float s)
{
    // The input is a phase from 0 to 1. Both branches give 1 at the crest and 0 at their outer
    // ends, so repeated dunes join without a step. For s = 0.36, u is 0.5 and the height 0.3125.
    constexpr float crest = 0.72f;
    if (s < crest) {
        const float u = s / crest;
        return u * u * (1.5f - 0.5f * u);
    }
    const float v = (1 - s) / (1 - crest);
    return v * std::sqrt(std::sqrt(v));
}

// Terrain height in metres; `near` (0..1) adds the wind ripples that only show close to the viewer.
float terrain(float x, float z, float near)
{
    // Shifting the coordinates by slow noise bends the crest lines, which would otherwise run
    // perfectly straight.
    const float wx = Noise::fbm(x * 0.0012f, z * 0.0012f, 2, 11) * 150;
    const float wz = Noise::fbm(x * 0.0012f + 5.2f, z * 0.0012f - 3.1f, 2, 12) * 150;
    const float px = x + wx, pz = z + wz;
    const float amp = 42 * (0.55f + 0.45f * Noise::fbm(x * 0.0007f, z * 0.0007f, 2, 13));
    // The weights 0.95 and 0.31 form a vector of almost unit length, so these dunes repeat about
    // every 330 metres. The next line lays a smaller set across them, 160 metres apart.
    float h = amp * ridge(frac((pz * 0.95f + px * 0.31f) / 330));
    h += 13 * ridge(frac((px * 0.80f - pz * 0.60f) / 160 + 0.37f)) * (0.5f + 0.5f * Noise::value(x * 0.002f, z * 0.002f, 14));
    h += Noise::fbm(x * 0.0004f, z * 0.0004f, 2, 15) * 30;
    if (near > 0) {
        const float phase = (px * 0.55f + pz * 0.83f + 3 * Noise::value(x * 0.05f, z * 0.05f, 16)) * (2 * float(M_PI) / 1.1f);
        // Squaring `near` makes the ripples die out quickly: 6 cm high at 1, but 1.5 cm at 0.5.
        h += near * near * 0.06f * std::sin(phase);
    }
    return h;
}

// Values fixed for one render. `light` is a unit vector pointing towards the sun or moon, lightAz
// is in radians, and `m` is borrowed, so the moment must outlive the Scene.
struct Scene {
    int w, h;
    float focal, horizonY;
    float camX, camY, camZ;
    V3 light;
    float lightAz;
    Rgb zenith, horizon, glow, lightColour, ambient, cloudLit, cloudShade, sand;
    const DesertMoment *m;
};

// Needs a unit direction d; px and py matter just for placing stars. With backdropOnly it stops
// after the gradient and glow, so haze on distant sand doesn't pick up a cloud, a star or the
// disc.
Rgb sky(const Scene &s, V3 d, int px, int py, bool backdropOnly = false)
{
    const DesertMoment &m = *s.m;
    // The clamp keeps a component rounded slightly past 1 from turning asin into NaN.
    const float el = std::asin(std::clamp(d.y, -1.0f, 1.0f));
    const float t = clamp01(el / 0.55f);
    Rgb c = mix(s.horizon, s.zenith, std::pow(t, 0.6f));

    const float cosL = dot(d, s.light);
    // Without this cut the even powers below would also light up the sky directly opposite the
    // light.
    const float cl = std::max(cosL, 0.0f);
    const float cl4 = cl * cl * cl * cl;
    // Three lobes of rising sharpness make a wide haze, an aureole and a tight core. At cl = 0.99,
    // about 8 degrees off, the first two give 0.34 and 0.40 while the last has all but vanished.
    float broad = cl4 * 0.35f + std::pow(cl, 40.0f) * 0.6f + std::pow(cl, 900.0f) * 1.2f;
    // The difference isn't wrapped at half a turn. View rays have a positive z and the table's
    // azimuths stay within 55 degrees of straight ahead, so it does not reach that seam.
    float dAz = std::atan2(d.x, d.z) - s.lightAz;
    const float band = std::exp(-std::max(el, 0.0f) * 7) * std::exp(-dAz * dAz / (2 * 0.55f * 0.55f));
    c = c + s.glow * (m.glowStrength * (broad + band * 0.8f));

    if (backdropOnly)
        return c;
    if (m.clouds > 0 && d.y > 0.004f) {
        // Scales the ray to meet a flat layer at height 1, which crowds the clouds towards the
        // horizon. The test above keeps the divisor off zero, and the last smoothstep of `cover`
        // starts at the same 0.004 so that no edge shows there.
        const float k = 1 / d.y;
        const float u = d.x * k, v = d.z * k;
        const float n = Noise::fbm(u * 0.22f + 3.0f, v * 0.9f, 5, 21) + 0.35f * Noise::fbm(u * 1.3f, v * 2.6f, 3, 22);
        const float cover = smoothstep(0.02f, 0.6f, n) * m.clouds * smoothstep(0.004f, 0.09f, d.y);
        const Rgb cloud = mix(s.cloudShade, s.cloudLit, 0.3f + 0.7f * cl4 * cl4 + 0.25f * band);
        c = mix(c, cloud, clamp01(cover));
    }

    if (m.stars > 0) {
        // Stars sit in a jittered grid: each cell holds at most one, found again by hashing.
        constexpr int cell = 6;
        const int cx = px / cell, cy = py / cell;
        // Neighbouring cells are searched too, because a star near a cell's edge spills light into
        // the next one. Hashes depend on the cell alone, so separate pixels and columns agree on
        // where a star is.
        float starLight = 0;
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox) {
                const int gx = cx + ox, gy = cy + oy;
                const float pick = Noise::hash01(gx, gy, 31);
                if (pick > 0.22f)
                    continue;
                const float sxp = (gx + Noise::hash01(gx, gy, 32)) * cell;
                const float syp = (gy + Noise::hash01(gx, gy, 33)) * cell;
                const float dx = px + 0.5f - sxp, dy = py + 0.5f - syp;
                // The high power leaves few bright stars: a hash of 0.5 gives about 0.00006, while
                // 0.95 gives 0.49.
                const float mag = std::pow(Noise::hash01(gx, gy, 34), 14.0f);
                const float sigma = 0.5f + 0.45f * mag;
                starLight += (0.02f + 1.1f * mag) * std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
            }
        // The band of the galaxy: a soft diagonal glow with dust lanes.
        const float along = d.x * 0.8f + d.y * 0.6f, across = d.x * 0.6f - d.y * 0.8f + 0.05f;
        const float lane = 0.6f + 0.4f * Noise::fbm(along * 9, across * 30, 4, 35);
        const float galaxy = std::exp(-across * across / 0.006f) * lane * smoothstep(-0.1f, 0.3f, along);
        // Stars and galaxy vanish at the horizon and reach full strength at 0.22 radians, roughly
        // 13 degrees up.
        const float fade = smoothstep(0.0f, 0.22f, el) * m.stars;
        c = c + Rgb{0.85f, 0.9f, 1.0f} * (starLight * fade) + Rgb{0.030f, 0.032f, 0.045f} * (galaxy * fade);
    }

    const float angle = std::acos(std::clamp(cosL, -1.0f, 1.0f));
    if (m.moon) {
        constexpr float radius = 0.85f * kDeg;
        if (angle < radius) {
            const float r = angle / radius;
            const float maria = 0.84f + 0.16f * Noise::fbm(d.x * 240, d.y * 240, 3, 41);
            const Rgb surface = Rgb{1.05f, 1.02f, 0.95f} * (maria * (1 - 0.25f * r * r));
            // The edges are passed in descending order, so the weight falls to 0 at the rim and
            // the moon's outline is softened over its outer 7 percent.
            c = mix(c, surface, smoothstep(1.0f, 0.93f, r));
        }
    } else if (s.light.y > -0.02f) {
        constexpr float radius = 0.8f * kDeg;
        // Far brighter than 1 on purpose of scale: softClip later presses it to nearly full white.
        // The branch runs down to a light height of -0.02, so a sun just under the horizon still
        // shows its upper part, while one at -4 degrees is left out.
        const Rgb disc = s.lightColour * 9.0f + Rgb{1, 1, 1} * 2.0f;
        c = mix(c, disc, smoothstep(radius, radius * 0.9f, angle));
    }
    return c;
}

// How much of the light reaches a point: low light is blocked by the dunes between it and the point.
float sunlit(const Scene &s, float x, float z, float h)
{
    // Above 0.45, about 27 degrees, dune shadows are ignored. The limit also keeps `horizontal`
    // below well away from zero, as an overhead light would not.
    if (s.light.y <= 0 || s.light.y > 0.45f)
        return 1;
    const float horizontal = std::sqrt(s.light.x * s.light.x + s.light.z * s.light.z);
    const float dx = s.light.x / horizontal, dz = s.light.z / horizontal, rise = s.light.y / horizontal;
    float lit = 1;
    // Steps grow by 1.7, giving eleven samples from 3 to about 605 metres. Ripples are left out of
    // the sampled heights, and the 0.3 metre lift keeps a point from shading itself.
    for (float d = 3.0f; d < 900; d *= 1.7f) {
        const float above = h + rise * d + 0.3f - terrain(x + dx * d, z + dz * d, 0);
        // Dividing by d softens shadows with the blocker's distance: the transition spans a
        // clearance of d / 8 either way, so 10 metres at d = 80.
        lit = std::min(lit, smoothstep(-1.5f, 1.5f, above * 12 / d));
    }
    return lit;
}

Rgb shade(const Scene &s, float x, float z, float h, float dist, float near, V3 n, const Rgb &fog)
{
    const DesertMoment &m = *s.m;
    const float ndl = dot(n, s.light);
    // Light fades in from slightly behind the edge of shadow instead of starting abruptly. At ndl
    // = 0.11 the smoothstep gives 0.5 and the second factor 0.35, together about 0.18.
    float direct = smoothstep(-0.03f, 0.25f, ndl) * (0.25f + 0.75f * clamp01(ndl * 1.25f));
    // The shadow test evaluates the terrain repeatedly, so it is skipped for faces turned away and
    // for sand beyond 4000 metres.
    if (direct > 0 && dist < 4000)
        direct *= sunlit(s, x, z, h);
    const float grain = 1 + 0.05f * Noise::value(x * 0.03f, z * 0.03f, 51) + 0.03f * near * Noise::value(x * 3, z * 3, 52);
    const Rgb skyLight = s.ambient * (0.3f + 0.25f * n.y);
    const Rgb bounce = s.lightColour * (0.05f * m.lightStrength * clamp01(s.light.y * 4));
    Rgb c = s.sand * grain * (s.lightColour * (direct * m.lightStrength) + skyLight + bounce);
    // Haze grows exponentially and never quite reaches 1. With haze 1.3 at 4000 metres the
    // exponent is -1, so 63 percent of the colour comes from the fog.
    const float f = 1 - std::exp(-dist * m.haze / 5200);
    return mix(c, fog, f);
}

// Leaves values below the knee alone and bends the rest towards 1, with matching slope at the
// join. An input of 1 becomes about 0.93.
float softClip(float v)
{
    constexpr float knee = 0.8f;
    return v < knee ? v : knee + (1 - knee) * (1 - std::exp(-(v - knee) / (1 - knee)));
}

} // namespace

QImage renderDesert(const DesertMoment &m, int width, int height)
{
    Scene s;
    s.m = &m;
    s.w = width;
    s.h = height;
    // Gives a horizontal view of 62 degrees at any width; height changes just how much is seen
    // above and below.
    s.focal = width * 0.5f / std::tan(31 * kDeg);
    s.horizonY = height * 0.52f;
    s.camX = 40;
    s.camZ = 0;
    // The camera stands 38 metres above the ripple-free ground, so camX and camZ must be set
    // first.
    s.camY = terrain(s.camX, s.camZ, 0) + 38;
    s.lightAz = m.lightAz * kDeg;
    s.light = normalized({std::sin(s.lightAz) * std::cos(m.lightEl * kDeg), std::sin(m.lightEl * kDeg),
                          std::cos(s.lightAz) * std::cos(m.lightEl * kDeg)});
    s.zenith = linearFromHex(m.zenith);
    s.horizon = linearFromHex(m.horizon);
    s.glow = linearFromHex(m.glow);
    s.lightColour = linearFromHex(m.light);
    s.ambient = linearFromHex(m.ambient);
    s.cloudLit = linearFromHex(m.cloudLit);
    s.cloudShade = linearFromHex(m.cloudShade);
    s.sand = linearFromHex("#d99a62");

    QImage image(width, height, QImage::Format_RGB32);
    std::vector<Rgb> colour(static_cast<size_t>(height));
    std::vector<float> cover(static_cast<size_t>(height));

    for (int sx = 0; sx < width; ++sx) {
        std::fill(colour.begin(), colour.end(), Rgb{});
        std::fill(cover.begin(), cover.end(), 0.0f);
        const float dirX = (sx + 0.5f - width * 0.5f) / s.focal;
        // Taken just above the horizon once per column, so far dunes melt into the sky colour
        // behind them, including the glow on the light's side.
        const Rgb fog = sky(s, normalized({dirX, 0.012f, 1}), sx, int(s.horizonY), true);

        // Front to back: each step that rises above everything nearer covers a new stretch of the
        // column; colours are blended across the stretch and its edge pixel is covered fractionally.
        float top = float(height);
        Rgb previous;
        bool first = true;
        bool continuous = true;
        // Steps are 2 cm up to z = 4 and then half a percent of the distance, since perspective
        // shrinks far detail. The march ends early once the column is filled to its top.
        for (float z = 1.5f; z < 9000 && top > 0; z += std::max(0.02f, z * 0.005f)) {
            const float x = s.camX + dirX * z, wz = s.camZ + z;
            const float near = clamp01(1 - z / 90);
            const float hgt = terrain(x, wz, near);
            // Dividing by the depth z, not the ray's length, keeps the picture free of fisheye
            // bending. Ground at camera height lands on horizonY.
            const float y = s.horizonY - s.focal * (hgt - s.camY) / z;
            if (y >= top) {
                continuous = false;
                continue;
            }
            // Central differences wider than a march step, so thin crests shade alike in every column.
            const float eps = std::max(0.1f, z * 0.006f);
            const float gx = terrain(x + eps, wz, near) - terrain(x - eps, wz, near);
            const float gz = terrain(x, wz + eps, near) - terrain(x, wz - eps, near);
            const V3 n = normalized({-gx / (2 * eps), 1, -gz / (2 * eps)});
            const Rgb c = shade(s, x, wz, hgt, z, near, n, fog);
            // Blend only along a continuous surface, never across a ridge that hid what lay behind it.
            if (first || !continuous)
                previous = c;
            first = false;
            // For y = 99.25 and top = 101.5 this visits rows 99 to 101, which receive 0.75, 1 and
            // 0.5 of a pixel.
            const int r0 = std::max(0, int(std::floor(y))), r1 = std::min(height - 1, int(std::ceil(top)) - 1);
            for (int r = r0; r <= r1; ++r) {
                const float a = std::max(float(r), y), b = std::min(float(r + 1), top);
                if (b <= a)
                    continue;
                const float t = ((a + b) * 0.5f - y) / (top - y);
                // Colours are stored already weighted by coverage, which is why the sky can later
                // be added without any division.
                colour[size_t(r)] = colour[size_t(r)] + mix(c, previous, t) * (b - a);
                cover[size_t(r)] += b - a;
            }
            top = y;
            previous = c;
            continuous = true;
        }

        for (int sy = 0; sy < height; ++sy) {
            const float cov = clamp01(cover[size_t(sy)]);
            Rgb c = colour[size_t(sy)];
            if (cov < 1) {
                // Reverses the projection used for the terrain, through the pixel's centre.
                const V3 d = normalized({dirX, (s.horizonY - sy - 0.5f) / s.focal, 1});
                c = c + sky(s, d, sx, sy) * (1 - cov);
            }
            // A little film grain hides banding in the long gradients once compressed.
            const float noise = (Noise::hash01(sx, sy, 61) - 0.5f) * (1.6f / 255);
            // Noise is added after encoding, where 1.6 / 255 means up to 0.8 of an output level
            // either way. All three channels share one value, so it alters brightness and not hue.
            auto encode = [&](float v) { return std::clamp(int((srgbEncode(softClip(v)) + noise) * 255 + 0.5f), 0, 255); };
            reinterpret_cast<QRgb *>(image.scanLine(sy))[sx] = qRgb(encode(c.r), encode(c.g), encode(c.b));
        }
    }
    return image;
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Entries are positional and must follow the field order of DesertMoment. A lightStrength
// of 0 leaves the sand with ambient light alone.
const std::vector<DesertMoment> &desertMoments()
{
    // zenith, horizon, glow, glowStrength, lightAz, lightEl, light, lightStrength, ambient,
    // stars, clouds, cloudLit, cloudShade, haze, moon
    static const std::vector<DesertMoment> moments = {
        // 1: dawn, the sun still below the left horizon
        {"#1d2a55", "#d99a8a", "#ff9a5c", 0.9f, -38, -4, "#ff9c6a", 0.00f, "#8a88b8", 0.12f, 0.35f, "#f2a08a", "#4e4a70", 1.4f, false},
        // 2: sunrise
        {"#3a5a93", "#f3b98d", "#ffb366", 1.1f, -27, 1.2f, "#ffb070", 1.25f, "#6f7ba6", 0.0f, 0.3f, "#ffc49a", "#7a6d8c", 1.3f, false},
        // 3: early morning
        {"#4f7fc0", "#f2cfa8", "#ffd29a", 0.7f, -42, 8, "#ffc58a", 1.50f, "#7f93c0", 0.0f, 0.25f, "#fff0dc", "#a3a4bf", 1.1f, false},
        // 4: morning
        {"#3f7fd0", "#d9e4ee", "#fff0d8", 0.5f, -46, 17, "#ffe0b8", 1.55f, "#86a2d0", 0.0f, 0.2f, "#ffffff", "#b5c2d8", 0.9f, false},
        // 5: late morning
        {"#2f74d0", "#cfe2f2", "#ffffff", 0.4f, -55, 32, "#fff0dc", 1.0f, "#7d9ccc", 0.0f, 0.15f, "#ffffff", "#c4d2e6", 0.6f, false},
        // 6: towards noon
        {"#2a6fd0", "#d0e4f4", "#ffffff", 0.35f, -45, 44, "#fff6e8", 1.0f, "#809fd0", 0.0f, 0.12f, "#ffffff", "#cbd8ea", 0.6f, false},
        // 7: noon
        {"#2b6ccc", "#d6e8f6", "#ffffff", 0.35f, -30, 55, "#fffaf0", 1.0f, "#85a4d4", 0.0f, 0.1f, "#ffffff", "#d0dcec", 0.6f, false},
        // 8: early afternoon
        {"#2a6bc9", "#d2e4f2", "#ffffff", 0.35f, 35, 50, "#fff4e2", 1.0f, "#809fd0", 0.0f, 0.12f, "#ffffff", "#cbd8ea", 0.6f, false},
        // 9: afternoon
        {"#2f6fc6", "#d8e2ea", "#fff4e0", 0.4f, 48, 38, "#ffecd0", 1.0f, "#7d9acb", 0.0f, 0.15f, "#ffffff", "#c4cfe0", 0.65f, false},
        // 10: late afternoon
        {"#3a73c2", "#e4dccf", "#ffe6c0", 0.55f, 52, 26, "#ffdcb0", 1.55f, "#879fcc", 0.0f, 0.2f, "#fff3e0", "#b9bfd4", 0.75f, false},
        // 11: golden hour
        {"#4570b8", "#f0cfa0", "#ffc47a", 0.75f, 42, 14, "#ffbe80", 1.60f, "#7d8cbc", 0.0f, 0.25f, "#ffdcb4", "#9a98b8", 1.1f, false},
        // 12: sunset
        {"#3b4f8f", "#f6a56e", "#ff8a45", 1.2f, 27, 3.5f, "#ff9a55", 1.35f, "#6b6d9c", 0.0f, 0.35f, "#ffb27a", "#7a5f80", 1.3f, false},
        // 13: dusk, the sun just below the right horizon
        {"#1c2550", "#c9788a", "#ff7a50", 0.9f, 33, -4, "#ff8060", 0.00f, "#8a7aa8", 0.12f, 0.35f, "#e88a86", "#3f3a62", 1.4f, false},
        // 14: evening night, the moon rising on the left
        {"#0b1230", "#2b3a66", "#8fa6d8", 0.35f, -22, 12, "#a9bde6", 0.88f, "#1d2750", 0.9f, 0.0f, "#8090b8", "#202845", 1.2f, true},
        // 15: midnight
        {"#060b22", "#1e2a50", "#8ea4d6", 0.3f, 6, 17, "#a4b8e2", 0.80f, "#16203f", 1.0f, 0.0f, "#7080a8", "#1a2240", 1.2f, true},
        // 16: small hours, the moon setting on the right
        {"#050920", "#1a2448", "#8aa0d2", 0.3f, 25, 8, "#9fb2de", 0.67f, "#131c3a", 1.0f, 0.0f, "#6a7aa0", "#161d38", 1.2f, true},
    };
    return moments;
}
