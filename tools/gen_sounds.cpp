// Synthesises every sound effect of the game at build time, so no audio is kept in the tree.
// Usage: gen_sounds OUTDIR   -> OUTDIR/SE1.wav ... SE9.wav, SE_OK.wav, SE_NG.wav,
//                               CountDown.wav, Stamp.wav (16-bit PCM, mono, 44100 Hz).
// Output is deterministic: only plain arithmetic and a fixed-seed noise generator are used.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kPeak = 0.70794578438413791; // -3 dBFS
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

// Odd harmonics with Lanczos smoothing: a rounded square wave without ringing.
std::vector<double> softSquare(int harmonics)
{
    std::vector<double> a(static_cast<std::size_t>(harmonics), 0.0);
    for (int k = 1; k <= harmonics; k += 2) {
        const double x = kPi * k / (harmonics + 1);
        a[static_cast<std::size_t>(k - 1)] = (1.0 / k) * (std::sin(x) / x);
    }
    return a;
}

std::vector<double> triangle(int harmonics)
{
    std::vector<double> a(static_cast<std::size_t>(harmonics), 0.0);
    for (int k = 1; k <= harmonics; k += 2)
        a[static_cast<std::size_t>(k - 1)] = (((k / 2) % 2) ? -1.0 : 1.0) / (k * k);
    return a;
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

void finish(Buffer& b)
{
    const std::size_t n = b.size();
    const std::size_t fade = std::min(sampleCount(kEdgeFade), n / 2);
    for (std::size_t i = 0; i < fade; ++i) {
        const double g = smoothStep(static_cast<double>(i) / static_cast<double>(fade));
        b[i] *= g;
        b[n - 1 - i] *= g;
    }
    double peak = 0.0;
    for (double v : b)
        peak = std::max(peak, std::abs(v));
    if (peak > 0.0)
        for (double& v : b)
            v *= kPeak / peak;
}

// ---- stimulus sounds: each differs from the others in pitch and in shape ----

constexpr double kStimLen = 0.45;

// Low rounded square, steady: hollow "clarinet" colour.
Buffer stimSquare(double f)
{
    Buffer b(sampleCount(kStimLen));
    const auto amp = softSquare(13);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = partials(kTwoPi * f * t, f, amp) * std::exp(-1.5 * t) * gate(t, kStimLen, 0.008, 0.12);
    }
    return b;
}

// FM bell: inharmonic modulator, brightness fades with the ring.
Buffer stimBell(double f)
{
    Buffer b(sampleCount(kStimLen));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double index = 2.6 * std::exp(-7.0 * t);
        const double mod = index * std::sin(kTwoPi * f * 1.41 * t);
        b[i] = std::sin(kTwoPi * f * t + mod) * std::exp(-6.0 * t) * gate(t, kStimLen, 0.003, 0.1);
    }
    return b;
}

// Glide up a fifth into the note, then hold.
Buffer stimRise(double f)
{
    Buffer b(sampleCount(kStimLen));
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double glide = std::min(t / 0.28, 1.0);
        const double fi = f * std::pow(2.0, (7.0 / 12.0) * (glide - 1.0));
        phase += kTwoPi * fi / kRate;
        b[i] = (std::sin(phase) + 0.25 * std::sin(2.0 * phase)) * gate(t, kStimLen, 0.012, 0.1);
    }
    return b;
}

// Plain sine with a long soft tail.
Buffer stimSine(double f)
{
    Buffer b(sampleCount(kStimLen));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = std::sin(kTwoPi * f * t) * gate(t, kStimLen, 0.012, 0.16);
    }
    return b;
}

// Two short notes an octave apart.
Buffer stimTwoNote(double f)
{
    Buffer b(sampleCount(kStimLen));
    const auto amp = triangle(9);
    constexpr double first = 0.19;
    constexpr double secondStart = 0.21;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double a = partials(kTwoPi * f * t, f, amp) * gate(t, first, 0.006, 0.04);
        const double t2 = t - secondStart;
        const double c = partials(kTwoPi * 2.0 * f * t2, 2.0 * f, amp) * gate(t2, kStimLen - secondStart, 0.006, 0.1);
        b[i] = a + c;
    }
    return b;
}

// Plucked string: bright onset, upper partials die first.
Buffer stimPluck(double f)
{
    Buffer b(sampleCount(kStimLen));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0.0;
        for (int k = 1; k <= 10; ++k) {
            if (f * k > 18000.0)
                break;
            const double pickPos = std::sin(kPi * k * 0.18); // plucked near the bridge
            s += pickPos / std::pow(k, 1.4) * std::exp(-(1.0 + 1.8 * k) * t) * std::sin(kTwoPi * f * k * t + 0.7 * k);
        }
        b[i] = s * gate(t, kStimLen, 0.002, 0.08);
    }
    return b;
}

// Drop from a fifth above into the note.
Buffer stimFall(double f)
{
    Buffer b(sampleCount(kStimLen));
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double glide = std::min(t / 0.3, 1.0);
        const double fi = f * std::pow(2.0, (7.0 / 12.0) * (1.0 - glide));
        phase += kTwoPi * fi / kRate;
        b[i] = (std::sin(phase) + 0.12 * std::sin(3.0 * phase)) * gate(t, kStimLen, 0.006, 0.12);
    }
    return b;
}

// Three quick pulses at one pitch: recognisable by rhythm alone.
Buffer stimPulses(double f)
{
    Buffer b(sampleCount(kStimLen));
    constexpr double pulseLen = 0.11;
    constexpr double step = 0.15;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0.0;
        for (int p = 0; p < 3; ++p) {
            const double tp = t - p * step;
            s += gate(tp, pulseLen, 0.005, 0.05);
        }
        b[i] = s * (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2.0 * f * t));
    }
    return b;
}

// High soft triangle with a clear vibrato wobble.
Buffer stimVibrato(double f)
{
    Buffer b(sampleCount(kStimLen));
    const auto amp = triangle(15);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double depth = 0.03 * smoothStep(t / 0.08);
        const double fi = f * (1.0 + depth * std::sin(kTwoPi * 7.0 * t));
        phase += kTwoPi * fi / kRate;
        b[i] = partials(phase, fi, amp) * gate(t, kStimLen, 0.01, 0.12);
    }
    return b;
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

// Two detuned low tones beat slowly: a gentle "nope" buzz rather than a harsh one.
Buffer buzzNg()
{
    constexpr double len = 0.3;
    Buffer b(sampleCount(len));
    std::vector<double> amp;
    for (int k = 1; k <= 7; ++k)
        amp.push_back(1.0 / std::pow(k, 1.6));
    double p1 = 0.0;
    double p2 = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double drop = 1.0 - 0.06 * (t / len);
        const double f1 = 130.81 * drop;
        const double f2 = 137.5 * drop;
        p1 += kTwoPi * f1 / kRate;
        p2 += kTwoPi * f2 / kRate;
        b[i] = (partials(p1, f1, amp) + partials(p2, f2, amp)) * gate(t, len, 0.015, 0.1);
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

// Soft low thump (falling sine plus a puff of filtered noise), then a short high sparkle.
Buffer stamp()
{
    constexpr double len = 0.5;
    Buffer b(sampleCount(len));
    Noise noise;
    double lp = 0.0;
    double phase = 0.0;
    const double sparkle[3] = {noteHz(100), noteHz(103), noteHz(107)};
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = 55.0 + 110.0 * std::exp(-t / 0.035);
        phase += kTwoPi * f / kRate;
        const double body = (std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase))
            * std::exp(-t / 0.09) * gate(t, len, 0.002, 0.05);
        lp += 0.08 * (noise.next() - lp); // one-pole low-pass: a dull puff, not a hiss
        const double puff = lp * std::exp(-t / 0.02) * gate(t, len, 0.001, 0.0);
        double spark = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double tk = t - 0.08 - 0.035 * k;
            spark += std::sin(kTwoPi * sparkle[k] * tk) * std::exp(-tk / 0.07) * gate(tk, len - 0.08 - 0.035 * k, 0.002, 0.06);
        }
        b[i] = body + 1.6 * puff + 0.14 * spark;
    }
    return b;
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
bool writeWav(const std::filesystem::path& path, Buffer b)
{
    finish(b);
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "gen_sounds");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gen_sounds: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }

    // Pentatonic pitches over a bit more than two octaves (A3..C6); neighbours in pitch
    // also get very different shapes.
    struct Stim {
        const char* name;
        int midi;
        Buffer (*make)(double);
    };
    const Stim stims[] = {
        {"SE1", 57, stimSquare},  // A3
        {"SE2", 60, stimBell},    // C4
        {"SE3", 64, stimRise},    // E4
        {"SE4", 67, stimSine},    // G4
        {"SE5", 69, stimTwoNote}, // A4 -> A5
        {"SE6", 72, stimPluck},   // C5
        {"SE7", 76, stimFall},    // E5
        {"SE8", 79, stimPulses},  // G5
        {"SE9", 84, stimVibrato}, // C6
    };

    int failures = 0;
    auto save = [&](const std::string& name, Buffer b) {
        const auto path = dir / (name + ".wav");
        if (!writeWav(path, std::move(b))) {
            std::fprintf(stderr, "gen_sounds: cannot write %s\n", path.string().c_str());
            ++failures;
        }
    };
    for (const Stim& s : stims)
        save(s.name, s.make(noteHz(s.midi)));
    save("SE_OK", chimeOk());
    save("SE_NG", buzzNg());
    save("CountDown", countDown());
    save("Stamp", stamp());
    return failures == 0 ? 0 : 1;
}
