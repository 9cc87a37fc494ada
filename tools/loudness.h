#pragma once
// Loudness of a mono clip as ITU-R BS.1770 / EBU R128 define it: K-weighted mean square over
// 400 ms blocks every 100 ms, gated at -70 LUFS and 10 LU below the mean of the blocks above
// that. A cue is shorter than the standard's long-term programme, so it is measured with 1 s of
// silence after it (cueLoudness): silence never passes the gates, and every block that holds a
// part of the cue is counted. The sound generator levels the cues with it and the tests measure
// the shipped files with it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace nb::loudness {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    double step(double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages (high shelf, then high pass) for any sample rate.
inline std::vector<double> kWeighted(const std::vector<double>& x, double rate)
{
    constexpr double kPi = 3.14159265358979323846;
    double k = std::tan(kPi * 1681.974450955533 / rate);
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double q = 0.7071752369554196;
    double a0 = 1.0 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    k = std::tan(kPi * 38.13547087602444 / rate);
    q = 0.5003270373238773;
    a0 = 1.0 + k / q + k * k;
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        y[i] = highPass.step(shelf.step(x[i]));
    return y;
}

// A small speaker: a second-order Butterworth high pass, 12 dB per octave under its corner.
inline std::vector<double> smallSpeaker(const std::vector<double>& x, double rate, double cornerHz = 300.0)
{
    constexpr double kPi = 3.14159265358979323846;
    const double w = 2.0 * kPi * cornerHz / rate;
    const double alpha = std::sin(w) / (2.0 * std::sqrt(0.5));
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad hp{(1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        y[i] = hp.step(x[i]);
    return y;
}

inline double toLufs(double meanSquare)
{
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : -HUGE_VAL;
}

// Integrated loudness in LUFS of samples in -1..1; -inf for silence or a clip shorter than a block.
inline double integrated(const std::vector<double>& samples, double rate)
{
    const std::vector<double> y = kWeighted(samples, rate);
    const auto block = static_cast<std::size_t>(std::lround(0.4 * rate));
    const auto hop = static_cast<std::size_t>(std::lround(0.1 * rate));
    std::vector<double> powers;
    for (std::size_t start = 0; block > 0 && hop > 0 && start + block <= y.size(); start += hop) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + block; ++i)
            sum += y[i] * y[i];
        powers.push_back(sum / static_cast<double>(block));
    }
    auto gatedMean = [&](double threshold) {
        double sum = 0.0;
        std::size_t n = 0;
        for (double p : powers)
            if (toLufs(p) > threshold) {
                sum += p;
                ++n;
            }
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0)
        return -HUGE_VAL;
    return toLufs(gatedMean(toLufs(absolute) - 10.0));
}

// A cue's loudness: integrated, with 1 s of silence after it.
inline double cueLoudness(const std::vector<double>& samples, double rate)
{
    std::vector<double> padded(samples);
    padded.resize(samples.size() + static_cast<std::size_t>(std::lround(rate)), 0.0);
    return integrated(padded, rate);
}

// What a small speaker takes off a cue, in LU.
inline double smallSpeakerLoss(const std::vector<double>& samples, double rate)
{
    return cueLoudness(samples, rate) - cueLoudness(smallSpeaker(samples, rate), rate);
}

}  // namespace nb::loudness
