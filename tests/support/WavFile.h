/*
 * Builds the 44-byte WAV header in memory, writes it, then converts the samples into one block and
 * writes that after it.
 */
#pragma once

#include <QFile>
#include <QString>

#include <QtEndian>

#include <cmath>
#include <vector>

// Writes interleaved samples (−1…1) as a WAV file: 16-bit integer PCM, or 32-bit float with bits 32.
inline bool writeWav(const QString &path, int rate, int channels, const std::vector<float> &samples, int bits = 16)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool isFloat = bits == 32;
    // The samples of all channels are counted: 100 stereo frames are 200 samples, so 400 bytes at
    // 16 bits.
    const quint32 dataBytes = quint32(samples.size()) * quint32(bits / 8);
    QByteArray header;
    const auto u32 = [&header](quint32 v) { header.append(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&header](quint16 v) { header.append(reinterpret_cast<const char *>(&v), 2); };
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    header.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 − 8 = 36, so 400 bytes of samples give
    // 436.
    u32(36 + dataBytes);
    header.append("WAVEfmt ");
    u32(16);
    // Format 3 is IEEE float, 1 is integer PCM.
    u16(isFloat ? 3 : 1);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * bits / 8));
    u16(quint16(channels * bits / 8));
    u16(quint16(bits));
    header.append("data");
    u32(dataBytes);
    file.write(header);
    QByteArray data(qsizetype(dataBytes), Qt::Uninitialized);
    for (size_t i = 0; i < samples.size(); ++i) {
        if (isFloat) {
            const float s = samples[i];
            std::memcpy(data.data() + i * 4, &s, 4);
        } else {
            // Clamped before scaling, so 1.5 becomes 32767 instead of overflowing 16 bits.
            const auto s = qint16(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
            std::memcpy(data.data() + i * 2, &s, 2);
        }
    }
    return file.write(data) == data.size();
}
