/*
 * Builds a complete AIFF file in memory and then writes it in one go. A FORM header wraps a COMM
 * chunk describing the format and an SSND chunk holding the samples, and numbers go through
 * helpers that put the high byte first. Chunk sizes are worked out before the contents, so a field
 * added to a chunk must also be added to its size and to the FORM size.
 */
#include "AiffWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace {

void put16(std::string &out, std::uint16_t value)
{
    out.push_back(char(value >> 8));
    out.push_back(char(value & 0xff));
}

void put32(std::string &out, std::uint32_t value)
{
    put16(out, std::uint16_t(value >> 16));
    put16(out, std::uint16_t(value & 0xffff));
}

// AIFF stores the sample rate as an 80-bit IEEE extended number: a 15-bit biased exponent and a
// 64-bit mantissa whose integer bit is explicit.
void putExtended(std::string &out, std::uint32_t rate)
{
    // Finds the top set bit, so the rate must not be zero. For 44100 that is bit 15: the exponent
    // field is 16398 and the mantissa starts with 0xAC44.
    int exponent = 31;
    while (!(rate & (1u << exponent)))
        --exponent;
    const std::uint64_t mantissa = std::uint64_t(rate) << (63 - exponent);
    put16(out, std::uint16_t(16383 + exponent));
    put32(out, std::uint32_t(mantissa >> 32));
    put32(out, std::uint32_t(mantissa & 0xffffffffu));
}

} // namespace

bool writeAiff(const std::string &path, const synth::Signal &signal)
{
    const auto frames = std::uint32_t(signal.size());
    const std::uint32_t soundBytes = frames * 2;

    std::string data;
    data += "FORM";
    // For 44100 frames soundBytes is 88200 and the size is 4 + 26 + 88216 = 88246, which leaves
    // out FORM's own 8-byte header.
    put32(data, 4 + (8 + 18) + (8 + 8 + soundBytes));
    data += "AIFF";

    data += "COMM";
    put32(data, 18);
    put16(data, 1);
    put32(data, frames);
    put16(data, 16);
    putExtended(data, synth::kSampleRate);

    data += "SSND";
    put32(data, 8 + soundBytes);
    put32(data, 0);
    put32(data, 0);
    for (double value : signal) {
        // Clamping keeps an overshoot from wrapping round to the opposite sign in 16 bits.
        const long sample = std::lround(std::clamp(value, -1.0, 1.0) * 32767.0);
        put16(data, std::uint16_t(std::int16_t(sample)));
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data.data(), std::streamsize(data.size()));
    return bool(file);
}
