// The packaged pictures and sounds: pictures that need no font, and nine spoken stimuli
// that are short, trimmed and equally loud.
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
    // A full-scale 1 kHz sine reads -3.01 LUFS; the K-weighting lifts high frequencies by
    // about 3.3 dB over 1 kHz and its 38 Hz high pass takes 13.3 dB off 20 Hz.
    struct Case {
        const char* what;
        double hz, amplitude, rate, lufs, tolerance;
    };
    const Case cases[] = {
        {"1 kHz full scale, 48 kHz", 1000, 1.0, 48000, -3.01, 0.05},
        {"1 kHz full scale, 44.1 kHz", 1000, 1.0, 44100, -3.01, 0.05},
        {"1 kHz at -20 dB", 1000, 0.1, 44100, -23.01, 0.05},
        {"8 kHz full scale", 8000, 1.0, 44100, 0.3, 0.3},
        {"20 Hz full scale", 20, 1.0, 44100, -17.0, 0.3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(nb::loudness::measure(sine(c.hz, c.amplitude, 1.0, c.rate), c.rate), c.lufs, c.tolerance)
            << c.what;

    // Silence around a short sound changes its figure by under 1 dB (an ungated mean here
    // would drop 6.4 dB); silence alone has none.
    auto padded = std::vector<double>(22050, 0.0);
    const auto tone = sine(440, 0.3, 0.3, 44100);
    padded.insert(padded.end(), tone.begin(), tone.end());
    padded.insert(padded.end(), 22050, 0.0);
    EXPECT_NEAR(nb::loudness::measure(padded, 44100), nb::loudness::measure(tone, 44100), 1.0);
    EXPECT_FALSE(std::isfinite(nb::loudness::measure(std::vector<double>(44100, 0.0), 44100)));
}

TEST(StimulusSounds, NineShortTrimmedAndEquallyLoud) {
    // At the fastest speed the tile stays 1.0 s and the answer is judged 1.5 s after it
    // appears: the word must be over well before, so the player has time to answer.
    constexpr double kLongest = 0.5;
    constexpr double kSilenceFloor = 0.01;  // -40 dBFS
    std::vector<double> loudness;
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
        const double lufs = nb::loudness::measure(s, w.rate);
        const double peak = std::abs(*std::max_element(s.begin(), s.end(), [](double a, double b) {
            return std::abs(a) < std::abs(b);
        }));
        std::printf("%s: %.3f s, silence %.3f s before and %.3f s after, %.2f LUFS, peak %.2f dBFS\n",
                    qPrintable(name), seconds(s.size(), w.rate), seconds(first, w.rate), seconds(after, w.rate),
                    lufs, 20.0 * std::log10(peak));
        EXPECT_LE(seconds(s.size(), w.rate), kLongest);
        EXPECT_GE(seconds(s.size(), w.rate), 0.15) << "too short to be a spoken letter";
        EXPECT_LE(seconds(first, w.rate), 0.03) << "silence before the word";
        EXPECT_LE(seconds(after, w.rate), 0.06) << "silence after the word";
        EXPECT_LT(peak, 0.99) << "clipped";
        loudness.push_back(lufs);
        all.push_back(s);
    }
    ASSERT_EQ(loudness.size(), 9u);
    const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
    std::printf("stimulus loudness: %.2f .. %.2f LUFS, spread %.2f dB\n", *quietest, *loudest, *loudest - *quietest);
    EXPECT_LE(*loudest - *quietest, 1.0);
    // The word the player must hold is not drowned by the judgement sound after it.
    const Wav ok = readPackagedWav("SE_OK");
    ASSERT_FALSE(ok.samples.empty());
    const double okLoudness = nb::loudness::measure(ok.samples, ok.rate);
    std::printf("OK sound: %.2f LUFS\n", okLoudness);
    EXPECT_GT(*quietest, okLoudness - 6.0);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i], all[j]) << "SE" << i + 1 << " = SE" << j + 1;
}
