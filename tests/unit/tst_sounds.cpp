/*
 * Checks the bundled sound files themselves: their format, length, level and how far they differ
 * from each other. The alerts are read twice, once by readAiff and once through AudioDecoder, so
 * that a fault in either shows up as a mismatch. For the comparison of sounds, decodeMono feeds
 * fingerprint, which uses fft, and two prints are compared by their dot product. The numbers in
 * the checks assume samples at 48 kHz in one channel.
 */
#include "Model/SystemState/Ringtone.h"
#include "Platform/Audio/AudioDecoder.h"
#include "Core/Assets/ResourceBundle.h"

#include "TestMain.h"

#include <QFile>

#include <cmath>
#include <complex>

namespace {

QStringList soundFiles()
{
    QStringList files;
    for (Ringtone tone : Ringtones::alerts())
        files << *Ringtones::file(tone);
    files << "charging.m4a" << "trash.m4a" << "empty-trash.m4a";
    return files;
}

// A file that cannot be opened gives an empty vector, which the length check then reports as 0
// seconds.
std::vector<float> decodeMono(const QString &fileName)
{
    std::vector<float> samples;
    auto decoder = AudioDecoder::open(ResourceBundle::file("Audio/" + fileName), 48000, 1);
    if (decoder) {
        while (decoder->decodeNext(samples)) {
        }
    }
    return samples;
}

// Takes up to four bytes. Each step moves the earlier ones up by 8 bits, so AC 44 becomes 0xAC44,
// which is 44100.
quint32 bigEndian(const uchar *p, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

struct Aiff {
    int channels = 0;
    int bits = 0;
    double sampleRate = 0;
    quint32 frames = 0;
    std::vector<float> samples;
};

// Reads the chunks of an uncompressed AIFF file on its own terms, without FFmpeg.
std::optional<Aiff> readAiff(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    // The size field does not count its own 4 bytes or the FORM before it, so a file of 1000 bytes
    // must say 992. A truncated file fails here.
    if (data.size() < 12 || !data.startsWith("FORM") || data.mid(8, 4) != "AIFF"
        || bigEndian(bytes + 4, 4) != quint32(data.size() - 8))
        return std::nullopt;
    Aiff aiff;
    bool sawComm = false;
    bool sawSound = false;
    for (qsizetype at = 12; at + 8 <= data.size();) {
        const QByteArray id = data.mid(at, 4);
        const quint32 size = bigEndian(bytes + at + 4, 4);
        const uchar *body = bytes + at + 8;
        if (at + 8 + qsizetype(size) > data.size())
            return std::nullopt;
        if (id == "COMM" && size >= 18) {
            aiff.channels = int(bigEndian(body, 2));
            aiff.frames = bigEndian(body + 2, 4);
            aiff.bits = int(bigEndian(body + 6, 2));
            // The rate is an 80-bit float with an exponent biased by 16383 and a 64-bit mantissa
            // that stores its leading 1, hence the further 63 below. For 48000 the exponent field
            // 16398 gives 15, and the mantissa 48000 * 2^48 times 2^(15 - 63) is 48000 again.
            const int exponent = int(bigEndian(body + 8, 2) & 0x7fff) - 16383;
            const double mantissa = double(bigEndian(body + 10, 4)) * 4294967296.0 + bigEndian(body + 14, 4);
            aiff.sampleRate = std::ldexp(mantissa, exponent - 63);
            sawComm = true;
        } else if (id == "SSND" && sawComm && aiff.bits == 16) {
            // Two 4-byte fields, the offset and a block size, come before the samples. With offset
            // 0, a chunk size of 96008 means 48000 samples.
            const quint32 offset = bigEndian(body, 4);
            const quint32 count = (size - 8 - offset) / 2;
            for (quint32 i = 0; i < count; ++i)
                aiff.samples.push_back(float(qint16(bigEndian(body + 8 + offset + 2 * i, 2))) / 32768.0f);
            sawSound = true;
        }
        // An odd-sized chunk is followed by a pad byte that its size leaves out, so a size of 5
        // moves on by 14. Without this, the next id would be read one byte early.
        at += 8 + size + (size & 1);
    }
    if (!sawComm || !sawSound)
        return std::nullopt;
    return aiff;
}

// Radix-2 transform done in place. The length must be a power of two, since the block length
// doubles until it reaches n.
void fft(std::vector<std::complex<double>> &a)
{
    const size_t n = a.size();
    // Puts the input in bit-reversed order, which the passes below need. For n = 8, j runs 4, 2,
    // 6, 1 while i runs 1 to 4; swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// What a listener tells sounds apart by: the spectrum in semitone bands (pitch and timbre), then the loudness
// over ten slices of time; each half scaled to unit length.
std::vector<double> fingerprint(const std::vector<float> &samples)
{
    constexpr size_t kWindow = 2048;
    constexpr int kBands = 84;
    std::vector<double> bands(kBands, 0.0);
    for (size_t start = 0; start + kWindow <= samples.size(); start += kWindow / 2) {
        std::vector<std::complex<double>> frame(kWindow);
        for (size_t i = 0; i < kWindow; ++i)
            frame[i] = samples[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kWindow));
        fft(frame);
        // Bin 0 is a constant level without a pitch, and its logarithm would not be finite. Bin 19
        // is 445.3 Hz, 25.9 semitones above 100 Hz, so it adds to band 25. The 84 bands reach from
        // 100 to 12800 Hz, and bins outside that range go to the first or last band.
        for (size_t bin = 1; bin < kWindow / 2; ++bin) {
            const double hz = double(bin) * 48000 / kWindow;
            const int band = std::clamp(int(std::log2(hz / 100.0) * 12), 0, kBands - 1);
            bands[size_t(band)] += std::abs(frame[bin]);
        }
    }
    std::vector<double> loudness(10, 0.0);
    for (size_t i = 0; i < samples.size(); ++i)
        loudness[i * 10 / samples.size()] += double(samples[i]) * samples[i];
    for (auto *part : {&bands, &loudness}) {
        // Dividing by the length takes the overall volume out, so a louder copy of a sound keeps
        // the same print.
        double norm = 0;
        for (double v : *part)
            norm += v * v;
        for (double &v : *part)
            v /= std::sqrt(norm);
    }
    bands.insert(bands.end(), loudness.begin(), loudness.end());
    return bands;
}

} // namespace

class SoundsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void alertsAreSixteenBitAiff()
    {
        for (Ringtone tone : Ringtones::alerts()) {
            const QString path = ResourceBundle::file("Audio/" + *Ringtones::file(tone));
            const auto aiff = readAiff(path);
            QVERIFY2(aiff, qPrintable(path));
            QCOMPARE(aiff->channels, 1);
            QCOMPARE(aiff->bits, 16);
            QCOMPARE(aiff->sampleRate, 48000.0);
            // Samples are counted across channels and frames are not, so the two agree only
            // because there is one channel.
            QCOMPARE(aiff->samples.size(), size_t(aiff->frames));
            // What the player decodes is exactly what the file holds.
            const std::vector<float> decoded = decodeMono(*Ringtones::file(tone));
            QCOMPARE(decoded.size(), aiff->samples.size());
            // The tolerance is about three steps of a 16-bit sample, each 1/32768.
            for (size_t i = 0; i < decoded.size(); i += 97)
                QVERIFY(std::abs(decoded[i] - aiff->samples[i]) < 1e-4f);
        }
    }

    void soundsAreShortCleanAndEquallyLoud_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString &file : soundFiles())
            QTest::newRow(qPrintable(file)) << file;
    }

    void soundsAreShortCleanAndEquallyLoud()
    {
        QFETCH(QString, file);
        const std::vector<float> samples = decodeMono(file);
        const double seconds = double(samples.size()) / 48000;
        QVERIFY2(seconds >= 0.2 && seconds <= 1.55, qPrintable(QString::number(seconds)));

        float peak = 0;
        double energy = 0;
        for (float s : samples) {
            peak = std::max(peak, std::abs(s));
            energy += double(s) * s;
        }
        const double peakDb = 20 * std::log10(peak);
        // The energy is a sum of squares, so its factor is 10 where the peak's is 20.
        const double rmsDb = 10 * std::log10(energy / double(samples.size()));
        // Peaks near -6 dBFS (lossy coding moves them a little), never clipped, never faint.
        QVERIFY2(peakDb > -7.0 && peakDb < -5.0, qPrintable(QString::number(peakDb)));
        QVERIFY2(rmsDb > -30 && rmsDb < -12, qPrintable(QString::number(rmsDb)));
        // Both ends fade, so starting or cutting a sound does not click.
        for (size_t i : {size_t(0), samples.size() - 1})
            QVERIFY2(std::abs(samples[i]) < 0.01f, qPrintable(QString::number(samples[i])));
    }

    void everySoundIsDistinct()
    {
        const QStringList files = soundFiles();
        std::vector<std::vector<double>> prints;
        for (const QString &file : files)
            prints.push_back(fingerprint(decodeMono(file)));
        for (size_t a = 0; a < prints.size(); ++a) {
            for (size_t b = a + 1; b < prints.size(); ++b) {
                double dot = 0;
                for (size_t i = 0; i < prints[a].size(); ++i)
                    dot += prints[a][i] * prints[b][i];
                // Identical sounds score 1, because each half then adds 1 to the dot product.
                const double similarity = dot / 2; // two unit-length halves
                // The closest pair of distinct sounds made so far sits near 0.84.
                QVERIFY2(similarity < 0.9, qPrintable(QString("%1 ~ %2: %3").arg(files[int(a)], files[int(b)])
                                                          .arg(similarity)));
            }
        }
    }
};

ORVO_TEST_MAIN(SoundsTest)
#include "tst_sounds.moc"
