#pragma once

#include <QImage>

#include <vector>

// One desert landscape lit for a moment of the day. Angles are degrees: azimuth 0 looks straight
// ahead, positive to the right; elevation 0 is the horizon.
struct DesertMoment {
    const char *zenith;
    const char *horizon;
    const char *glow;       // light scattered around the sun, or the moon at night
    float glowStrength;
    float lightAz, lightEl; // the sun by day, the moon by night
    const char *light;
    float lightStrength;
    const char *ambient;    // sky light falling on the sand
    float stars;            // 0 none, 1 a clear night
    float clouds;           // opacity of the high veil of cloud
    const char *cloudLit;
    const char *cloudShade;
    float haze;             // how quickly distance fades into the horizon colour
    bool moon;
};

// The sixteen moments, in picture order: dawn, morning, noon, afternoon, evening, dusk, then night.
const std::vector<DesertMoment> &desertMoments();

QImage renderDesert(const DesertMoment &moment, int width, int height);
