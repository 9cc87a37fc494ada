// Makes every sound of the game at build time, so no audio is kept in the tree.
// Usage: gen_sounds OUTDIR SPEECHDIR
//   SPEECHDIR/SE1.wav ... SE9.wav are the spoken stimuli as the speech synthesiser wrote them
//   (16-bit mono PCM at any rate); they are trimmed of silence and brought to 44100 Hz.
//   The OK, NG, countdown and stamp sounds are synthesised here.
//   All thirteen are levelled to one EBU R128 loudness (tools/loudness.h), peaks under -1 dBFS.
// Output: OUTDIR/SE1.wav ... SE9.wav, SE_OK.wav, SE_NG.wav, CountDown.wav, Stamp.wav
// (16-bit PCM, mono, 44100 Hz). Deterministic for a given synthesiser.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "loudness.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kEdgeFade = 0.004;           // every file starts and ends in silence

using Buffer = std::vector<double>;

std::size_t sampleCount(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

double noteHz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Raised-cosine step 0..1; smooth at both ends so ramps do not click.
double smoothStep(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(kPi * x);
}

// Attack / release gate for a note of length len (seconds) evaluated at t.
double gate(double t, double len, double attack, double release)
{
    if (t < 0.0 || t > len)
        return 0.0;
    const double a = attack > 0.0 ? smoothStep(t / attack) : 1.0;
    const double r = release > 0.0 ? smoothStep((len - t) / release) : 1.0;
    return a * r;
}

// Additive oscillator: partial k gets amp[k-1]; partials above 18 kHz are skipped (no aliasing).
double partials(double phase, double f, const std::vector<double>& amp)
{
    double s = 0.0;
    for (std::size_t k = 1; k <= amp.size(); ++k) {
        if (f * static_cast<double>(k) > 18000.0)
            break;
        s += amp[k - 1] * std::sin(phase * static_cast<double>(k));
    }
    return s;
}

// Fixed-seed xorshift: the same "noise" in every build.
struct Noise {
    std::uint32_t state = 0x9E3779B9u;
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

void fadeEdges(Buffer& b)
{
    const std::size_t n = b.size();
    const std::size_t fade = std::min(sampleCount(kEdgeFade), n / 2);
    for (std::size_t i = 0; i < fade; ++i) {
        const double g = smoothStep(static_cast<double>(i) / static_cast<double>(fade));
        b[i] *= g;
        b[n - 1 - i] *= g;
    }
}

// ---- feedback sounds ----

Buffer chimeOk()
{
    constexpr double len = 0.25;
    Buffer b(sampleCount(len));
    const double f1 = noteHz(84); // C6
    const double f2 = noteHz(91); // G6
    const std::vector<double> amp{1.0, 0.3, 0.1};
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double t2 = t - 0.075;
        const double a = partials(kTwoPi * f1 * t, f1, amp) * std::exp(-16.0 * t) * gate(t, len, 0.003, 0.04);
        const double c = partials(kTwoPi * f2 * t2, f2, amp) * std::exp(-10.0 * t2) * gate(t2, len - 0.075, 0.003, 0.06);
        b[i] = 0.8 * a + c;
    }
    return b;
}

// Two detuned tones a semitone apart beat into a rough, falling "nope". The fundamental sits
// low, but most of the energy is in the harmonics from 300 Hz to 2 kHz, so a laptop speaker
// that cannot play the fundamental still plays the buzz.
Buffer buzzNg()
{
    constexpr double len = 0.32;
    Buffer b(sampleCount(len));
    std::vector<double> amp;
    for (int k = 1; k <= 24; ++k) {
        const double f = 155.0 * k;
        // a broad nasal hump around 900 Hz over a gentle roll-off
        const double hump = std::exp(-std::pow(std::log(f / 900.0) / 0.8, 2.0));
        amp.push_back((0.25 + 1.2 * hump) / std::pow(k, 0.5));
    }
    double p1 = 0.0;
    double p2 = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double drop = 1.0 - 0.08 * (t / len);
        const double f1 = 155.0 * drop;
        const double f2 = 164.2 * drop;
        p1 += kTwoPi * f1 / kRate;
        p2 += kTwoPi * f2 / kRate;
        b[i] = (partials(p1, f1, amp) + partials(p2, f2, amp)) * gate(t, len, 0.012, 0.09);
    }
    return b;
}

Buffer countDown()
{
    constexpr double len = 3.5;
    Buffer b(sampleCount(len));
    const double low = noteHz(81);  // A5
    const double high = noteHz(93); // A6
    const std::vector<double> amp{1.0, 0.15};
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double tk = t - k;
            s += partials(kTwoPi * low * tk, low, amp) * gate(tk, 0.14, 0.005, 0.04);
        }
        const double tf = t - 3.0;
        s += partials(kTwoPi * high * tf, high, amp) * gate(tf, 0.45, 0.005, 0.16);
        b[i] = s;
    }
    return b;
}

// A rubber stamp pressed on paper: a click of the face meeting the page, a knock of the wooden
// handle (a falling tone from 520 to 230 Hz with its overtones) over a low thud, then a short
// high sparkle for the reward. The knock and the click carry on a small speaker; the thud is
// the body a larger one adds.
Buffer stamp()
{
    constexpr double len = 0.5;
    Buffer b(sampleCount(len));
    Noise noise;
    double hp = 0.0;
    double prev = 0.0;
    double knockPhase = 0.0;
    double thudPhase = 0.0;
    const double sparkle[3] = {noteHz(100), noteHz(103), noteHz(107)};
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double fk = 230.0 + 290.0 * std::exp(-t / 0.025);
        knockPhase += kTwoPi * fk / kRate;
        const double knock = (std::sin(knockPhase) + 0.5 * std::sin(2.0 * knockPhase + 0.3)
                              + 0.25 * std::sin(3.0 * knockPhase + 0.7))
            * std::exp(-t / 0.06) * gate(t, len, 0.0015, 0.05);
        const double ft = 70.0 + 90.0 * std::exp(-t / 0.03);
        thudPhase += kTwoPi * ft / kRate;
        const double thud = std::sin(thudPhase) * std::exp(-t / 0.07) * gate(t, len, 0.002, 0.05);
        const double n = noise.next();
        hp = 0.6 * (hp + n - prev); // one-pole high pass: the click is a tick, not a hiss
        prev = n;
        const double click = hp * std::exp(-t / 0.004) * gate(t, len, 0.0005, 0.0);
        double spark = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double tk = t - 0.08 - 0.035 * k;
            spark += std::sin(kTwoPi * sparkle[k] * tk) * std::exp(-tk / 0.07) * gate(tk, len - 0.08 - 0.035 * k, 0.002, 0.06);
        }
        b[i] = 0.8 * knock + 0.6 * thud + 0.9 * click + 0.12 * spark;
    }
    return b;
}

// ---- spoken stimuli ----

constexpr double kStimMaxLen = 0.5;     // spoken before the tile goes at the fastest speed
constexpr double kCueLoudness = -16.0;  // LUFS aimed at for every cue, lowered while one needs
constexpr double kMaxLimiting = 3.0;    // more than this many dB off its loudest peaks
constexpr double kPeakCeiling = 0.8913; // -1 dBFS
constexpr double kTrimFloor = -40.0;        // dB under the loudest 5 ms: silence
constexpr double kLeadIn = 0.010;           // kept before the first sound (plosive bursts)
constexpr double kTail = 0.030;             // kept after the last one (the decay)

struct Clip {
    Buffer samples;
    double rate = 0.0;
};

std::uint32_t getU32(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint16_t getU16(const std::string& s, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

// 16-bit mono PCM WAV. A data size past the end of the file (a streamed header) means "to the end".
bool readWav(const std::filesystem::path& path, Clip& clip, std::string& error)
{
    std::ifstream f(path, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
        error = "not a WAV file";
        return false;
    }
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const std::size_t size = getU32(s, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= s.size()) {
            if (getU16(s, body) != 1 || getU16(s, body + 2) != 1 || getU16(s, body + 14) != 16) {
                error = "not 16-bit mono PCM";
                return false;
            }
            clip.rate = getU32(s, body + 4);
            haveFormat = clip.rate > 0;
        } else if (id == "data" && haveFormat) {
            const std::size_t end = std::min(s.size(), body + size);
            clip.samples.clear();
            for (std::size_t i = body; i + 1 < end; i += 2)
                clip.samples.push_back(static_cast<std::int16_t>(getU16(s, i)) / 32768.0);
            return true;
        }
        at = body + size + (size & 1);
    }
    error = haveFormat ? "no samples" : "no format chunk";
    return false;
}

// The synthesiser's loudest vowels may reach full scale and flatten a few samples of a
// glottal pulse; each flat run is redrawn by the cubic through the two samples either side.
void restoreClipped(Buffer& b)
{
    constexpr double kFull = 32766.0 / 32768.0;
    constexpr std::size_t kLongestRun = 32;
    const std::size_t n = b.size();
    for (std::size_t i = 2; i + 2 < n;) {
        if (std::abs(b[i]) < kFull) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && std::abs(b[end]) >= kFull && (b[end] > 0) == (b[i] > 0))
            ++end;
        if (end + 2 <= n && end - i <= kLongestRun) {
            const double xs[4] = {-2.0, -1.0, static_cast<double>(end - i), static_cast<double>(end - i + 1)};
            const double ys[4] = {b[i - 2], b[i - 1], b[end], b[end + 1 < n ? end + 1 : end]};
            for (std::size_t j = i; j < end; ++j) {
                const double x = static_cast<double>(j - i);
                double y = 0.0;
                for (int k = 0; k < 4; ++k) {
                    double term = ys[k];
                    for (int m = 0; m < 4; ++m)
                        if (m != k)
                            term *= (x - xs[m]) / (xs[k] - xs[m]);
                    y += term;
                }
                // never lower a sample: the run was at least as loud as full scale
                b[j] = std::abs(y) > std::abs(b[j]) && (y > 0) == (b[j] > 0) ? y : b[j];
            }
        }
        i = std::max(end, i + 1);
    }
}

// Blackman-windowed sinc, low-passed at the lower of the two Nyquist rates.
Buffer resample(const Clip& in)
{
    if (in.rate == kRate)
        return in.samples;
    const double ratio = kRate / in.rate;
    const double cutoff = std::min(1.0, ratio);
    constexpr int kHalfWidth = 24;
    const double reach = kHalfWidth / cutoff;
    Buffer out(static_cast<std::size_t>(std::lround(static_cast<double>(in.samples.size()) * ratio)));
    const auto last = static_cast<long>(in.samples.size()) - 1;
    for (std::size_t j = 0; j < out.size(); ++j) {
        const double t = static_cast<double>(j) / ratio;
        const long lo = std::max(0L, static_cast<long>(std::ceil(t - reach)));
        const long hi = std::min(last, static_cast<long>(std::floor(t + reach)));
        double sum = 0.0;
        for (long i = lo; i <= hi; ++i) {
            const double d = t - static_cast<double>(i);
            const double x = cutoff * d;
            const double sinc = std::abs(x) < 1e-12 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            const double w = 0.42 + 0.5 * std::cos(kPi * d / reach) + 0.08 * std::cos(kTwoPi * d / reach);
            sum += in.samples[static_cast<std::size_t>(i)] * cutoff * sinc * w;
        }
        out[j] = sum;
    }
    return out;
}

// Cuts the silence before and after the word, judged by 5 ms windows.
Buffer trimSilence(const Buffer& b)
{
    const std::size_t win = sampleCount(0.005);
    const std::size_t step = sampleCount(0.001);
    if (b.size() <= win)
        return b;
    std::vector<double> power;
    for (std::size_t at = 0; at + win <= b.size(); at += step) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + win; ++i)
            sum += b[i] * b[i];
        power.push_back(sum / static_cast<double>(win));
    }
    const double floor = *std::max_element(power.begin(), power.end()) * std::pow(10.0, kTrimFloor / 10.0);
    const auto first = static_cast<std::size_t>(
        std::find_if(power.begin(), power.end(), [&](double p) { return p > floor; }) - power.begin());
    const auto lastLoud = power.size() - 1 -
        static_cast<std::size_t>(std::find_if(power.rbegin(), power.rend(), [&](double p) { return p > floor; }) -
                                 power.rbegin());
    const std::size_t lead = sampleCount(kLeadIn);
    const std::size_t begin = first * step > lead ? first * step - lead : 0;
    const std::size_t end = std::min(b.size(), lastLoud * step + win + sampleCount(kTail));
    return Buffer(b.begin() + static_cast<long>(begin), b.begin() + static_cast<long>(end));
}

// Lowers the gain smoothly around the peaks that would pass the ceiling: the minimum of the
// needed gains over +-5 ms, then averaged over +-5 ms, never lets a sample pass it.
Buffer limitPeaks(const Buffer& b, double ceiling)
{
    const std::size_t half = sampleCount(0.005);
    const std::size_t n = b.size();
    std::vector<double> need(n);
    for (std::size_t i = 0; i < n; ++i)
        need[i] = std::abs(b[i]) > ceiling ? ceiling / std::abs(b[i]) : 1.0;
    std::vector<double> lowest(n);
    for (std::size_t i = 0; i < n; ++i)
        lowest[i] = *std::min_element(need.begin() + static_cast<long>(i > half ? i - half : 0),
                                      need.begin() + static_cast<long>(std::min(n, i + half + 1)));
    Buffer out(n);
    for (std::size_t i = 0; i < n; ++i) {
        double sum = 0.0; // outside the clip the gain is 1
        for (std::size_t k = 0; k <= 2 * half; ++k) {
            const std::size_t j = i + k; // sample j - half
            sum += (j < half || j - half >= n) ? 1.0 : lowest[j - half];
        }
        out[i] = b[i] * sum / static_cast<double>(2 * half + 1);
    }
    return out;
}

struct Levelled {
    Buffer samples;
    double deepestLimiting = 0.0; // dB
};

// Brings a clip to the target loudness; the limiter takes some of each raise back, so in rounds.
Levelled level(const Buffer& b, double target)
{
    double gain = std::pow(10.0, (target - nb::loudness::cueLoudness(b, kRate)) / 20.0);
    Buffer out;
    for (int round = 0; round < 50; ++round) {
        out = b;
        for (double& v : out)
            v *= gain;
        out = limitPeaks(out, kPeakCeiling);
        const double miss = target - nb::loudness::cueLoudness(out, kRate);
        if (std::abs(miss) < 0.01)
            break;
        gain *= std::pow(10.0, miss / 20.0);
    }
    double deepest = 1.0;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (std::abs(b[i]) * gain > kPeakCeiling)
            deepest = std::min(deepest, std::abs(out[i]) / (std::abs(b[i]) * gain));
    return {std::move(out), -20.0 * std::log10(deepest)};
}

void putU32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putU16(std::string& s, std::uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Little-endian bytes written by hand, so the file is identical on every host.
bool writeWav(const std::filesystem::path& path, const Buffer& b)
{
    const auto dataBytes = static_cast<std::uint32_t>(b.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    putU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    putU32(out, 16);
    putU16(out, 1); // PCM
    putU16(out, 1); // mono
    putU32(out, kRate);
    putU32(out, kRate * 2);
    putU16(out, 2);
    putU16(out, 16);
    out += "data";
    putU32(out, dataBytes);
    for (double v : b) {
        const long q = std::clamp(std::lround(v * 32767.0), -32768L, 32767L);
        putU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    f.close();
    return static_cast<bool>(f);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTDIR SPEECHDIR\n", argc > 0 ? argv[0] : "gen_sounds");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    const std::filesystem::path speechDir(argv[2]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gen_sounds: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }

    int failures = 0;
    auto save = [&](const std::string& name, const Buffer& b) {
        const auto path = dir / (name + ".wav");
        if (!writeWav(path, b)) {
            std::fprintf(stderr, "gen_sounds: cannot write %s\n", path.string().c_str());
            ++failures;
        }
    };

    // The nine letters, then the four effects: levelled as one set.
    std::vector<std::string> names;
    std::vector<Buffer> cues;
    for (int i = 1; i <= 9; ++i) {
        const auto path = speechDir / ("SE" + std::to_string(i) + ".wav");
        Clip clip;
        std::string error;
        if (!readWav(path, clip, error)) {
            std::fprintf(stderr, "gen_sounds: %s: %s\n", path.string().c_str(), error.c_str());
            return 1;
        }
        restoreClipped(clip.samples);
        Buffer b = trimSilence(resample(clip));
        fadeEdges(b);
        const double seconds = static_cast<double>(b.size()) / kRate;
        const double lufs = nb::loudness::cueLoudness(b, kRate);
        if (seconds > kStimMaxLen || !std::isfinite(lufs)) {
            std::fprintf(stderr, "gen_sounds: %s lasts %.3f s at %.1f LUFS: not a short spoken stimulus\n",
                         path.string().c_str(), seconds, lufs);
            return 1;
        }
        names.push_back("SE" + std::to_string(i));
        cues.push_back(std::move(b));
    }
    struct Synth {
        const char* name;
        Buffer (*make)();
    };
    for (const Synth& s : {Synth{"SE_OK", chimeOk}, Synth{"SE_NG", buzzNg}, Synth{"CountDown", countDown},
                           Synth{"Stamp", stamp}}) {
        Buffer b = s.make();
        fadeEdges(b);
        names.emplace_back(s.name);
        cues.push_back(std::move(b));
    }

    // One loudness for all: the target, or lower until none needs more limiting.
    std::vector<Buffer> levelled;
    for (double target = kCueLoudness; levelled.size() < cues.size(); target -= 0.25) {
        levelled.clear();
        for (const Buffer& b : cues) {
            Levelled l = level(b, target);
            if (l.deepestLimiting > kMaxLimiting)
                break;
            levelled.push_back(std::move(l.samples));
        }
    }
    for (std::size_t i = 0; i < levelled.size(); ++i)
        save(names[i], levelled[i]);
    return failures == 0 ? 0 : 1;
}
