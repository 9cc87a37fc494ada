#pragma once
// Loudness of a short mono clip in LUFS: K-weighted mean square as in ITU-R BS.1770, gated
// over 100 ms blocks (the standard's 400 ms blocks are longer than a spoken letter). The
// sound generator levels the stimuli with it and the tests measure the shipped files with it.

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

inline double toLufs(double meanSquare)
{
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : -HUGE_VAL;
}

// Samples in -1..1. Blocks of 100 ms every 25 ms; gates at -70 LUFS and 10 LU below the
// mean of the blocks above it, so silence around a clip hardly changes its figure.
inline double measure(const std::vector<double>& samples, double rate)
{
    const std::vector<double> y = kWeighted(samples, rate);
    const auto block = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(0.1 * rate)));
    const auto hop = std::max<std::size_t>(1, block / 4);
    std::vector<double> powers;
    for (std::size_t start = 0; start == 0 || start + block <= y.size(); start += hop) {
        const std::size_t end = std::min(start + block, y.size());
        double sum = 0.0;
        for (std::size_t i = start; i < end; ++i)
            sum += y[i] * y[i];
        powers.push_back(end > start ? sum / static_cast<double>(end - start) : 0.0);
        if (end == y.size())
            break;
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

}  // namespace nb::loudness
