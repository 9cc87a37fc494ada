// The packaged pictures and sounds: pictures that need no font, nine spoken stimuli that are
// short and trimmed, and thirteen cues equally loud that a laptop speaker still plays.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "loudness.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<double> sine(double hz, double amplitude, double seconds, double rate)
{
    std::vector<double> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(i) / rate);
    return s;
}

struct Wav {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<double> samples;
};

std::uint32_t le(const QByteArray& b, qsizetype at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Walks the RIFF chunks; empty samples when the file is not a PCM WAV.
Wav readPackagedWav(const QString& name)
{
    Wav w;
    QFile f(":/sounds/" + name + ".wav");
    if (!f.open(QIODevice::ReadOnly)) return w;
    const QByteArray b = f.readAll();
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return w;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const auto size = static_cast<qsizetype>(le(b, at + 4, 4));
        if (id == "fmt " && le(b, at + 8, 2) == 1) {
            w.channels = static_cast<int>(le(b, at + 10, 2));
            w.rate = static_cast<int>(le(b, at + 12, 4));
            w.bits = static_cast<int>(le(b, at + 22, 2));
        } else if (id == "data" && w.bits == 16) {
            for (qsizetype i = at + 8; i + 1 < std::min(b.size(), at + 8 + size); i += 2)
                w.samples.push_back(static_cast<std::int16_t>(le(b, i, 2)) / 32768.0);
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

double seconds(std::size_t samples, int rate) { return static_cast<double>(samples) / rate; }

}  // namespace

TEST(Pictures, NoSvgAsksForAFont) {
    // Words are outlines (tools/svg_text_outlines.py), so the pictures look the same
    // whatever fonts the machine has.
    const std::regex textElement("<\\s*(svg:)?(text|tspan|textArea)[\\s>/]");
    int svgs = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(NBACK_SOURCE_DIR) + "/assets")) {
        if (entry.path().extension() != ".svg") continue;
        ++svgs;
        std::ifstream in(entry.path());
        const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(std::regex_search(svg, textElement)) << entry.path() << " has a text element";
        EXPECT_EQ(svg.find("font-family"), std::string::npos) << entry.path() << " names a font";
    }
    EXPECT_GT(svgs, 50) << "the pictures were not found under " << NBACK_SOURCE_DIR;
}

TEST(Loudness, MeasuresLikeTheBroadcastStandard) {
    // A full-scale 1 kHz sine reads -3.01 LUFS (one channel; the same tone on both channels of
    // a stereo pair reads 3 dB more, so the reference tone of 997 Hz at -23 dBFS reads -23.0 as
    // dual mono and -26.0 here); the K-weighting lifts high frequencies by about 3.3 dB over
    // 1 kHz and its 38 Hz high pass takes 13.3 dB off 20 Hz.
    struct Case {
        const char* what;
        double hz, amplitude, rate, lufs, tolerance;
    };
    const Case cases[] = {
        {"1 kHz full scale, 48 kHz", 1000, 1.0, 48000, -3.01, 0.05},
        {"1 kHz full scale, 44.1 kHz", 1000, 1.0, 44100, -3.01, 0.05},
        {"1 kHz at -20 dB", 1000, 0.1, 44100, -23.01, 0.05},
        {"997 Hz at -23 dBFS, 48 kHz", 997, 0.0707946, 48000, -26.01, 0.1},
        {"8 kHz full scale", 8000, 1.0, 44100, 0.3, 0.3},
        {"20 Hz full scale", 20, 1.0, 44100, -17.0, 0.3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(nb::loudness::integrated(sine(c.hz, c.amplitude, 1.0, c.rate), c.rate), c.lufs, c.tolerance)
            << c.what;

    // The absolute gate: more silence after a cue changes nothing, and silence alone has no
    // loudness. An ungated mean would drop 1.5 dB from 1 s to 2 s of silence.
    const auto tone = sine(440, 0.3, 0.3, 44100);
    auto longer = tone;
    longer.insert(longer.end(), 2 * 44100, 0.0);
    EXPECT_NEAR(nb::loudness::integrated(longer, 44100), nb::loudness::cueLoudness(tone, 44100), 0.01);
    EXPECT_FALSE(std::isfinite(nb::loudness::integrated(std::vector<double>(44100, 0.0), 44100)));
    EXPECT_FALSE(std::isfinite(nb::loudness::integrated(sine(1000, 1.0, 0.3, 44100), 44100)))
        << "shorter than one 400 ms block";

    // The relative gate: a passage 20 dB down does not count (an ungated mean reads 3 dB less).
    auto loudThenQuiet = sine(1000, 0.5, 4.0, 44100);
    const auto quiet = sine(1000, 0.05, 4.0, 44100);
    loudThenQuiet.insert(loudThenQuiet.end(), quiet.begin(), quiet.end());
    EXPECT_NEAR(nb::loudness::integrated(loudThenQuiet, 44100), -9.03, 0.5);
}

TEST(Loudness, SmallSpeakerCutsUnder300Hz) {
    // Second-order Butterworth at 300 Hz: 3 dB off at the corner, 12 dB per octave below.
    struct Case {
        double hz, lossLu, tolerance;
    };
    for (const Case c : {Case{2000, 0.0, 0.05}, Case{300, 3.01, 0.1}, Case{150, 12.3, 0.2}, Case{75, 24.1, 0.3}})
        EXPECT_NEAR(nb::loudness::smallSpeakerLoss(sine(c.hz, 0.5, 1.0, 44100), 44100), c.lossLu, c.tolerance)
            << c.hz << " Hz";
}

TEST(StimulusSounds, NineShortAndTrimmed) {
    // At the fastest speed the tile stays 1.0 s and the answer is judged 1.5 s after it
    // appears: the word must be over well before, so the player has time to answer; and the
    // nine last alike, so no letter stands out by its length.
    constexpr double kShortest = 0.35;
    constexpr double kLongest = 0.45;
    constexpr double kSilenceFloor = 0.01;  // -40 dBFS
    std::vector<std::vector<double>> all;
    for (int i = 1; i <= 9; ++i) {
        const QString name = "SE" + QString::number(i);
        const Wav w = readPackagedWav(name);
        SCOPED_TRACE(name.toStdString());
        ASSERT_FALSE(w.samples.empty());
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.channels, 1);
        const auto& s = w.samples;
        const auto loud = [&](double v) { return std::abs(v) > kSilenceFloor; };
        const auto first = static_cast<std::size_t>(std::find_if(s.begin(), s.end(), loud) - s.begin());
        const auto after = static_cast<std::size_t>(std::find_if(s.rbegin(), s.rend(), loud) - s.rbegin());
        std::printf("%s: %.3f s, silence %.3f s before and %.3f s after\n", qPrintable(name),
                    seconds(s.size(), w.rate), seconds(first, w.rate), seconds(after, w.rate));
        EXPECT_LE(seconds(s.size(), w.rate), kLongest);
        EXPECT_GE(seconds(s.size(), w.rate), kShortest);
        EXPECT_LE(seconds(first, w.rate), 0.03) << "silence before the word";
        EXPECT_LE(seconds(after, w.rate), 0.06) << "silence after the word";
        all.push_back(s);
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i], all[j]) << "SE" << i + 1 << " = SE" << j + 1;
}

TEST(Cues, LevelledAsOneSetThatASmallSpeakerPlays) {
    // The letters equally loud, so none is heard as a cue of its own; the effects near them, so
    // the countdown does not startle and the judgement does not drown the word to hold; and
    // every cue keeps its loudness through a laptop speaker that plays nothing under 300 Hz.
    constexpr double kLetterSpread = 1.0;
    constexpr double kEffectOffset = 3.0;
    constexpr double kSmallSpeakerLoss = 6.0;
    struct Measured {
        QString name;
        double lufs, loss, peak;
    };
    auto measure = [](const QString& name) {
        const Wav w = readPackagedWav(name);
        EXPECT_FALSE(w.samples.empty()) << qPrintable(name);
        EXPECT_EQ(w.rate, 44100) << qPrintable(name);
        double peak = 0.0;
        for (double v : w.samples) peak = std::max(peak, std::abs(v));
        const Measured m{name, nb::loudness::cueLoudness(w.samples, w.rate),
                         nb::loudness::smallSpeakerLoss(w.samples, w.rate), peak};
        std::printf("%-9s %7.2f LUFS, %5.2f LU lost through 300 Hz, peak %6.2f dBFS\n", qPrintable(name), m.lufs,
                    m.loss, 20.0 * std::log10(m.peak));
        return m;
    };
    std::vector<Measured> letters;
    for (int i = 1; i <= 9; ++i) letters.push_back(measure("SE" + QString::number(i)));
    std::vector<Measured> effects;
    for (const char* name : {"SE_OK", "SE_NG", "CountDown", "Stamp"}) effects.push_back(measure(name));

    double sum = 0.0;
    double quietest = HUGE_VAL;
    double loudest = -HUGE_VAL;
    for (const Measured& m : letters) {
        ASSERT_TRUE(std::isfinite(m.lufs)) << qPrintable(m.name);
        sum += m.lufs;
        quietest = std::min(quietest, m.lufs);
        loudest = std::max(loudest, m.lufs);
    }
    const double mean = sum / static_cast<double>(letters.size());
    std::printf("letters %.2f .. %.2f LUFS, spread %.2f LU, mean %.2f\n", quietest, loudest, loudest - quietest,
                mean);
    EXPECT_LE(loudest - quietest, kLetterSpread);
    for (const Measured& m : effects)
        EXPECT_NEAR(m.lufs, mean, kEffectOffset) << qPrintable(m.name) << " against the letters";
    letters.insert(letters.end(), effects.begin(), effects.end());
    for (const Measured& m : letters) {
        EXPECT_LE(m.loss, kSmallSpeakerLoss) << qPrintable(m.name) << " through a small speaker";
        EXPECT_LT(m.peak, 0.99) << qPrintable(m.name) << " clipped";
    }
}
