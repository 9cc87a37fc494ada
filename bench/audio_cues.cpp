// Every cue heard, on time: real plays of the game (child_audio_play) on a sound server of the
// benchmark's own (a private PulseAudio server, and PipeWire's PulseAudio server where it is
// installed) with a null sink whose monitor parecord records. Onsets in the recording (10 ms
// RMS rising above -45 dBFS after at least 30 ms below) are matched against the cues the
// game asked for, each at the monotonic time of its request: every onset a clip has of its
// own (found the same way in the clip) is expected at request + its place in the clip. Per
// play and per server and output: the share of cues heard and the offset of each onset from
// its request (median, p95, max).
//
// The recording's samples are put on the monotonic clock from parecord's pipe: each block is
// stamped as it arrives, and the block that arrived earliest for its place fixes the clock
// (a late block only looks later), so offsets can read a few ms long, never short.
//
// Plays: 50 questions, both formats, all three speeds, six at once (a server each), at the
// game's time scale NBACK_AUDIO_TIME_SCALE (default 2: cues come twice as often, each cue's
// path from request to the speaker is as in a real play). NBACK_AUDIO_QUESTIONS changes the
// length; NBACK_AUDIO_OUTPUTS (default "sdl portaudio") the outputs compared;
// NBACK_AUDIO_SERVERS (default "pulseaudio pipewire") the servers.
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/audio_mixer.h"

#ifndef NBACK_AUDIO_CHILD
// Names the play's executable. childPath looks for it in the folder this program was started from,
// so the two binaries must sit side by side unless the build defines a path relative to that
// folder.
#define NBACK_AUDIO_CHILD "child_audio_play"
#endif

namespace {

constexpr int kRate = 48000;
// As an amplitude this is 10^(-45/20), about 0.0056, or roughly 184 steps of a 16-bit sample.
// Clips and recording are judged by the same level, so their onsets stay comparable.
constexpr double kThresholdDb = -45;
constexpr int kWindow = kRate / 100;  // 10 ms
constexpr int kHop = kRate / 1000;    // 1 ms
// Counted in hops, so it means 30 ms only while a hop is 1 ms. analyse turns it back into seconds
// by dividing by 1000 and relies on the same relation.
constexpr int kQuietHops = 30;        // below the threshold this long before an onset

// The child stamps its cues with the same steady clock. On Linux that clock is shared by all
// processes, which is what lets request times from one process be subtracted from arrival times in
// another.
long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool haveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process with extra environment; stdout to a pipe when asked.
struct Proc {
    // Above zero only while there is a child to reap; wait and stop set it back to -1. There is no
    // destructor, so a Proc can be copied into a vector, but the process lives on until someone
    // calls wait or stop.
    pid_t pid = -1;
    // Read end of the child's stdout, or -1 without a pipe. Whoever reads it also closes it, as
    // Recording::stop does.
    int out = -1;
    // Forks and execs without waiting to see whether the program starts. A failed pipe or fork
    // shows as pid -1, while a program that can't be executed shows later as exit code 127 from
    // wait.
    static Proc spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      bool pipeOut, const std::string& logFile) {
        Proc p;
        int fds[2] = {-1, -1};
        if (pipeOut && pipe(fds) != 0) return p;
        p.pid = fork();
        if (p.pid == 0) {
            // putenv keeps the pointer it is given instead of copying the text, hence the strdup.
            for (const std::string& e : env) putenv(strdup(e.c_str()));
            if (pipeOut) {
                dup2(fds[1], 1);
                close(fds[0]);
                close(fds[1]);
            } else {
                int fd = open(logFile.empty() ? "/dev/null" : logFile.c_str(),
                              O_WRONLY | O_CREAT | O_APPEND, 0644);
                if (fd >= 0) dup2(fd, 1);
            }
            // Opened separately from stdout but also with O_APPEND, so both streams, and several
            // daemons sharing one server.log, add to the end instead of overwriting each other.
            int err = open(logFile.empty() ? "/dev/null" : logFile.c_str(),
                           O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (err >= 0) dup2(err, 2);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        if (pipeOut) {
            // The parent must drop its copy of the write end. While it stays open, a read on the
            // pipe would never report end of file and the recording thread could not finish.
            close(fds[1]);
            p.out = fds[0];
        }
        return p;
    }
    // Polls ten times a second. Returns the exit code, 128 if a signal ended the child, or -1 if
    // the time ran out, in which case the child has been killed and reaped.
    int wait(int timeoutSeconds) {
        for (int i = 0; i < timeoutSeconds * 10; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        stop(SIGKILL);
        return -1;
    }
    void stop(int sig = SIGTERM) {
        // Makes a second stop harmless, and keeps -1 away from kill, where it would mean every
        // process the user may signal.
        if (pid <= 0) return;
        kill(pid, sig);
        // Blocks until the child is gone, so callers can rely on its end of any pipe being closed
        // when stop returns.
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// A sound server of its own: its runtime folder, its socket, a null sink "bench".
struct Server {
    std::string kind, dir;
    std::vector<Proc> procs;
    // PulseAudio is told this path in its module arguments. pipewire-pulse arrives at the same one
    // by its default, pulse/native under XDG_RUNTIME_DIR, so clients need no case for the server
    // kind.
    std::string socket() const { return dir + "/pulse/native"; }
    // Given to the daemons, the recorder, pactl and the game alike. Pointing HOME and the runtime
    // folder at dir keeps the user's own sound configuration and running server out of the
    // measurement.
    std::vector<std::string> env() const {
        return {"XDG_RUNTIME_DIR=" + dir, "HOME=" + dir, "PULSE_SERVER=unix:" + socket(),
                "PIPEWIRE_RUNTIME_DIR=" + dir, "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir + "/bus"};
    }
    // The variables are put before the command as shell assignments without quotes, so dir must
    // not contain spaces or shell characters.
    bool pactl(const std::string& args) const {
        std::string cmd;
        for (const std::string& e : env()) cmd += e + " ";
        return std::system((cmd + "pactl " + args + " >/dev/null 2>&1").c_str()) == 0;
    }
    // The base folder must already exist, since mkdir creates one level at a time. On false some
    // daemons may still be running, so the caller has to call stop.
    bool start(const std::string& k, const std::string& base) {
        kind = k;
        dir = base + "/" + k;
        mkdir(dir.c_str(), 0700);
        mkdir((dir + "/pulse").c_str(), 0700);
        const std::string log = dir + "/server.log";
        if (kind == "pulseaudio") {
            // With -n the default startup script is skipped, so the modules named here are the
            // ones loaded at startup, the null sink among them.
            procs.push_back(Proc::spawn(
                {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=30", "--use-pid-file=no",
                 "--log-target=stderr", "-L", "module-native-protocol-unix socket=" + socket() + " auth-anonymous=1",
                 "-L", "module-null-sink sink_name=bench rate=48000 channels=2", "-L",
                 "module-always-sink"},
                env(), false, log));
        } else {
            // WirePlumber links the streams to the sink and wants a session bus: one of its own.
            procs.push_back(Proc::spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                         "--address=unix:path=" + dir + "/bus"},
                                        env(), false, log));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            procs.push_back(Proc::spawn({"pipewire"}, env(), false, log));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            procs.push_back(Proc::spawn({"wireplumber"}, env(), false, log));
            procs.push_back(Proc::spawn({"pipewire-pulse"}, env(), false, log));
        }
        // Daemons need a moment before they answer. The pauses add up to 10 seconds at most; if
        // the server never replies, the pactl calls below fail and start returns false.
        for (int i = 0; i < 100; ++i) {
            if (pactl("info")) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // PulseAudio got its sink on the command line. Here it is loaded through the running
        // server, which is why this has to come after the wait.
        if (kind != "pulseaudio" &&
            !pactl("load-module module-null-sink sink_name=bench rate=48000 channels=2"))
            return false;
        // The game is not told a sink name and plays to the default one, while parecord asks for
        // bench.monitor. Both meet only if bench is the default.
        if (!pactl("set-default-sink bench")) return false;
        return pactl("list short sinks");
    }
    void stop() {
        // Last started, first stopped: pipewire-pulse and wireplumber go before the pipewire
        // daemon and the bus they are connected to.
        for (auto it = procs.rbegin(); it != procs.rend(); ++it) it->stop();
        procs.clear();
    }
};

// parecord's raw mono stream with each block's arrival time.
struct Recording {
    // Filled by the reader thread without a lock, as is blocks. Read either of them only after
    // stop has joined the thread.
    std::vector<int16_t> samples;
    // end is the number of samples received up to and including this block, so it never decreases
    // along the list, and timeOf can search it by bisection.
    struct Block { long long arrival; size_t end; };
    std::vector<Block> blocks;
    Proc proc;
    std::thread reader;
    // The thread keeps a pointer to this object, so a Recording must not be moved or destroyed
    // between start and stop. The short latency asked of parecord keeps blocks small and their
    // arrival times close to the sound.
    void start(const Server& s) {
        proc = Proc::spawn({"parecord", "--device=bench.monitor", "--raw", "--format=s16le",
                            "--rate=48000", "--channels=1", "--latency-msec=5"},
                           s.env(), true, s.dir + "/parecord.log");
        reader = std::thread([this] {
            std::vector<char> buf(4096);
            std::string carry;
            for (;;) {
                ssize_t n = read(proc.out, buf.data(), buf.size());
                if (n <= 0) break;
                // Taken straight after the read, before any copying, so that the work below does
                // not make the block look later than it was.
                const long long t = nowNs();
                carry.append(buf.data(), static_cast<size_t>(n));
                // A read may end in the middle of a 16-bit sample. With 4095 bytes, 2047 samples
                // are stored and the odd byte waits in carry for the next read; dropping it would
                // shift every later sample by one byte.
                const size_t whole = carry.size() / 2;
                const size_t at = samples.size();
                samples.resize(at + whole);
                std::memcpy(samples.data() + at, carry.data(), whole * 2);
                carry.erase(0, whole * 2);
                blocks.push_back({t, samples.size()});
            }
        });
    }
    void stop() {
        // The order matters. The reader goes on draining the pipe while parecord shuts down;
        // parecord's exit then gives the reader its end of file, the join returns, and only after
        // that is the descriptor closed.
        proc.stop(SIGINT);
        if (reader.joinable()) reader.join();
        close(proc.out);
    }
    // Monotonic time of sample i: the earliest arrival among the blocks near it (within a
    // second either way), less the samples since; local, so a sink clock that drifts from the
    // system's is followed.
    double timeOf(size_t i) const {
        const size_t span = kRate;
        double best = 0;
        bool any = false;
        // The comparison with span avoids wrapping below zero, as the index is unsigned.
        auto from = std::lower_bound(blocks.begin(), blocks.end(), i > span ? i - span : 0,
                                     [](const Block& b, size_t v) { return b.end < v; });
        for (auto b = from; b != blocks.end() && b->end <= i + span; ++b) {
            // The time of sample 0 as this block implies it. A block ending at 48000 that arrives
            // at 101.010 s gives 100.010; one ending at 48480 that arrives at 101.012 s gives
            // 100.002. The smaller was delayed less and wins, so sample 48000 is placed at 101.002
            // s.
            const double t0 = b->arrival / 1e9 - double(b->end) / kRate;
            if (!any || t0 < best) best = t0;
            any = true;
        }
        return best + double(i) / kRate;
    }
};

// Onsets (sample index of the window's start) of a mono 48 kHz signal.
std::vector<size_t> onsets(const float* x, size_t n) {
    std::vector<size_t> out;
    const double threshold = std::pow(10.0, kThresholdDb / 20.0);
    // Starts as if silence had gone before, so a signal that is loud from its first window still
    // yields an onset.
    int quiet = kQuietHops;
    for (size_t at = 0; at + kWindow <= n; at += kHop) {
        double sum = 0;
        for (int i = 0; i < kWindow; ++i) sum += double(x[at + i]) * x[at + i];
        const bool loud = std::sqrt(sum / kWindow) > threshold;
        // Reports the start of the first loud window, which can lie up to 10 ms before the sound
        // itself. Clips and recording go through this same function, so the lead largely cancels
        // in the offsets.
        if (loud && quiet >= kQuietHops) out.push_back(at);
        // A dip shorter than 30 hops resets nothing useful: after 20 quiet hops the next loud
        // window is still part of the same sound, not a new onset.
        quiet = loud ? 0 : quiet + 1;
    }
    return out;
}

// Where a clip's onsets are, and when it is loud (the hops above the threshold), in seconds.
struct ClipShape {
    // Relative to the clip's first sample. Values can be slightly negative, because the window
    // that first hears the clip begins in the silence put before it.
    std::vector<double> onsets;
    std::vector<std::pair<double, double>> loud;
};

// A sound that is absent or can't be decoded is left out of the map; main notices by comparing the
// size with 13.
std::map<std::string, ClipShape> clipShapes() {
    std::map<std::string, ClipShape> shapes;
    for (const char* name : {"SE1", "SE2", "SE3", "SE4", "SE5", "SE6", "SE7", "SE8", "SE9", "SE_OK",
                             "SE_NG", "CountDown", "Stamp"}) {
        QFile f(QString(":/sounds/") + name + ".wav");
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray b = f.readAll();
        std::string error;
        auto clip = nb::audio::decodeWav(reinterpret_cast<const uint8_t*>(b.constData()),
                                         static_cast<size_t>(b.size()), error);
        if (!clip) continue;
        const nb::audio::Clip mono = nb::audio::convert(*clip, 1, kRate);
        // As the sink gets it: 16 bits, after silence.
        const size_t pad = kRate / 10;
        std::vector<float> x(pad + mono.samples.size() + pad, 0.0f);
        for (size_t i = 0; i < mono.samples.size(); ++i)
            x[pad + i] = std::lrint(std::clamp(mono.samples[i], -1.0f, 1.0f) * 32767.0f) / 32768.0f;
        ClipShape s;
        // The conversion to double comes before the subtraction because an onset may lie before
        // pad. One at sample 4368 gives (4368 - 4800) / 48000, or -0.009 s; unsigned arithmetic
        // would wrap.
        for (size_t o : onsets(x.data(), x.size())) s.onsets.push_back((double(o) - pad) / kRate);
        const double threshold = std::pow(10.0, kThresholdDb / 20.0);
        for (size_t at = 0; at + kWindow <= x.size(); at += kHop) {
            double sum = 0;
            for (int i = 0; i < kWindow; ++i) sum += double(x[at + i]) * x[at + i];
            if (std::sqrt(sum / kWindow) <= threshold) continue;
            const double t0 = (double(at) - pad) / kRate, t1 = t0 + double(kWindow) / kRate;
            // Loud windows that touch or overlap are joined into one stretch. Windows starting at
            // 0 and 1 ms become 0 to 11 ms.
            if (!s.loud.empty() && t0 <= s.loud.back().second) s.loud.back().second = t1;
            else s.loud.push_back({t0, t1});
        }
        shapes[name] = s;
    }
    return shapes;
}

// t is the request in seconds on the monotonic clock, and clip must match a key of clipShapes to
// be counted.
struct Cue { double t; std::string clip; };

struct Result {
    std::string label;
    // Counted per cue: cues includes the masked ones, so the measurable number is cues less
    // masked.
    int cues = 0, heard = 0, masked = 0;
    // Counted per onset, and a clip can have several. extra is the number of recorded onsets that
    // no cue claimed.
    int expected = 0, matched = 0, extra = 0;
    std::vector<double> offsets;  // ms
    std::map<std::string, std::pair<int, int>> byClip;  // heard, asked
    bool ran = false;
    std::string problem;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const double at = p * (v.size() - 1);
    const size_t i = static_cast<size_t>(at);
    const size_t j = std::min(i + 1, v.size() - 1);
    return v[i] + (v[j] - v[i]) * (at - i);
}

// Needs a stopped recording. Cues are taken in the order of the log, and each expected onset
// claims at most one recorded onset, so one sound can't vouch for two requests.
void analyse(Result& r, const std::vector<Cue>& cues, const Recording& rec,
             const std::map<std::string, ClipShape>& shapes) {
    std::vector<float> x(rec.samples.size());
    for (size_t i = 0; i < x.size(); ++i) x[i] = rec.samples[i] / 32768.0f;
    std::vector<double> found;
    for (size_t o : onsets(x.data(), x.size())) found.push_back(rec.timeOf(o));
    std::vector<bool> used(found.size(), false);
    for (size_t c = 0; c < cues.size(); ++c) {
        const Cue& cue = cues[c];
        auto it = shapes.find(cue.clip);
        if (it == shapes.end()) continue;
        ++r.cues;
        auto& per = r.byClip[cue.clip];
        bool anyOpen = false, heard = false;
        for (double o : it->second.onsets) {
            const double e = cue.t + o;
            // Not measurable where another cue still sounds just before it.
            bool masked = false;
            // Another cue masks this onset if it is loud at some point in the 30 ms before it,
            // since onsets() would then see no fresh rise. For an onset expected at 10.000 s, a
            // sound lasting until 9.985 masks it; one that ended at 9.960 does not.
            for (size_t d = 0; d < cues.size() && !masked; ++d) {
                if (d == c) continue;
                auto other = shapes.find(cues[d].clip);
                if (other == shapes.end()) continue;
                for (auto [a, b] : other->second.loud)
                    if (cues[d].t + a < e && cues[d].t + b > e - kQuietHops / 1000.0) masked = true;
            }
            if (masked) continue;
            anyOpen = true;
            ++r.expected;
            size_t best = found.size();
            for (size_t k = 0; k < found.size(); ++k) {
                // Accepts an onset from 50 ms before to 250 ms after the expected time. The early
                // side leaves room for error in the clock estimate; anything later than the limit
                // counts as not heard.
                if (used[k] || found[k] < e - 0.05 || found[k] > e + 0.25) continue;
                best = k;
                break;
            }
            if (best == found.size()) continue;
            used[best] = true;
            ++r.matched;
            r.offsets.push_back((found[best] - e) * 1000.0);
            heard = true;
        }
        // Set aside only when none of the clip's onsets could be measured. One open onset is
        // enough to make the cue count, and one match is enough to call it heard.
        if (!anyOpen) {
            ++r.masked;
            continue;
        }
        ++per.second;
        if (heard) {
            ++r.heard;
            ++per.first;
        }
    }
    r.extra = static_cast<int>(std::count(used.begin(), used.end(), false));
}

// Splits on whitespace. A variable that is set but blank yields an empty list, not the fallback,
// and the loops over it then do nothing.
std::vector<std::string> words(const char* env, const char* fallback) {
    std::istringstream in(std::getenv(env) ? std::getenv(env) : fallback);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Started as build/bench, this gives the child under build/; started without a slash, it looks in
// the current folder.
std::string childPath(const char* argv0) {
    std::string dir(argv0);
    const size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : dir.substr(0, slash);
    return dir + "/" + NBACK_AUDIO_CHILD;
}

void printResult(const Result& r) {
    if (!r.ran) {
        std::printf("%-44s not run: %s\n", r.label.c_str(), r.problem.c_str());
        return;
    }
    const int measurable = r.cues - r.masked;
    std::printf("%-44s cues %4d, heard %4d of %4d measurable (%5.1f %%; %d masked by a cue still "
                "sounding) | onsets %d/%d, extra %d | offset ms median %5.1f p95 %5.1f max %5.1f\n",
                r.label.c_str(), r.cues, r.heard, measurable,
                measurable > 0 ? 100.0 * r.heard / measurable : 0.0, r.masked, r.matched,
                r.expected, r.extra, percentile(r.offsets, 0.5), percentile(r.offsets, 0.95),
                r.offsets.empty() ? NAN : *std::max_element(r.offsets.begin(), r.offsets.end()));
    // Lists the clips with misses as heard/asked, such as SE3 4/5. Masked cues are in neither
    // number.
    std::string missing;
    for (const auto& [clip, hv] : r.byClip)
        if (hv.first != hv.second)
            missing += " " + clip + " " + std::to_string(hv.first) + "/" + std::to_string(hv.second);
    if (!missing.empty()) std::printf("%-44s   not heard in full:%s\n", "", missing.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string child = childPath(argv[0]);
    const auto shapes = clipShapes();
    if (shapes.size() != 13) {
        std::printf("bench_audio_cues: %zu of the 13 sounds found in the resources\n", shapes.size());
        return 1;
    }
    if (!haveProgram("parecord") || !haveProgram("pulseaudio")) {
        std::printf("bench_audio_cues: needs pulseaudio and parecord (scripts/deps)\n");
        // Without the tools there is nothing to measure, which is reported as success; missing
        // sounds above are an error.
        return 0;
    }
    const std::string questions = std::getenv("NBACK_AUDIO_QUESTIONS") ? std::getenv("NBACK_AUDIO_QUESTIONS") : "50";
    const std::string scale = std::getenv("NBACK_AUDIO_TIME_SCALE") ? std::getenv("NBACK_AUDIO_TIME_SCALE") : "2";
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/nback-audio-bench-XXXXXX";
    const std::string base = mkdtemp(tmpl) ? tmpl : "/tmp";
    std::printf("clips' onsets (s):");
    for (const auto& [name, s] : shapes) {
        std::printf(" %s", name.c_str());
        for (double o : s.onsets) std::printf(" %.3f", o);
        std::printf(";");
    }
    std::printf("\n%s questions a play, time scale %s\n", questions.c_str(), scale.c_str());

    int failures = 0;
    for (const std::string& serverKind : words("NBACK_AUDIO_SERVERS", "pulseaudio pipewire")) {
        if (serverKind == "pipewire" && (!haveProgram("pipewire-pulse") || !haveProgram("wireplumber"))) {
            std::printf("%s: not installed\n", serverKind.c_str());
            continue;
        }
        for (const std::string& output : words("NBACK_AUDIO_OUTPUTS", "sdl portaudio")) {
            // Held through unique_ptr below so that its address stays fixed while the recorder's
            // thread is using rec.
            struct Play {
                std::string format;
                int speed;
                Server server;
                Recording rec;
                Proc game;
                Result result;
                std::string dir;
            };
            std::vector<std::unique_ptr<Play>> plays;
            for (const char* format : {"number", "sound"})
                for (int speed = 0; speed < 3; ++speed) {
                    auto p = std::make_unique<Play>();
                    p->format = format;
                    p->speed = speed;
                    p->dir = base + "/" + serverKind + "-" + output + "-" + format + std::to_string(speed);
                    mkdir(p->dir.c_str(), 0700);
                    p->result.label = serverKind + " " + output + " " + format + " speed " + std::to_string(speed);
                    plays.push_back(std::move(p));
                }
            // Servers are brought up one after another, but each game is left running while the
            // next starts, so the plays overlap. Waiting happens in the separate loop below.
            for (auto& p : plays) {
                if (!p->server.start(serverKind, p->dir)) {
                    p->server.stop();
                    p->result.problem = "the server did not start (" + p->dir + ")";
                    ++failures;
                    continue;
                }
                // The recorder starts before the game, which then needs well over a second to
                // reach its first cue.
                p->rec.start(p->server);
                std::vector<std::string> env = p->server.env();
                env.push_back("QT_QPA_PLATFORM=offscreen");
                env.push_back("SDL_AUDIODRIVER=pulseaudio");
                const std::string data = p->dir + "/data";
                mkdir(data.c_str(), 0700);
                p->game = Proc::spawn({child, "--format=" + p->format, "--speed=" + std::to_string(p->speed),
                                       "--questions=" + questions, "--log=" + p->dir + "/cues.log",
                                       "--data=" + data, "--time-scale=" + scale, "--output=" + output},
                                      env, false, p->dir + "/game.log");
                // For now this means started; the next loop takes it back if the play does not
                // finish properly.
                p->result.ran = true;
            }
            for (auto& p : plays) {
                if (!p->result.ran) continue;
                const int rc = p->game.wait(900);
                // Lets the last sound pass through the sink and the pipe before the recorder is
                // stopped. The recorder goes before the server it is connected to.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                p->rec.stop();
                p->server.stop();
                std::vector<Cue> cues;
                bool ended = false;
                if (FILE* f = std::fopen((p->dir + "/cues.log").c_str(), "r")) {
                    char line[256];
                    while (std::fgets(line, sizeof line, f)) {
                        long long t;
                        char clip[64];
                        // The width of 63 leaves room for the terminator in clip. Nanoseconds
                        // become seconds here, the unit timeOf returns.
                        if (std::sscanf(line, "cue %lld %63s", &t, clip) == 2) cues.push_back({t / 1e9, clip});
                        else if (std::strncmp(line, "end", 3) == 0) ended = true;
                    }
                    std::fclose(f);
                }
                // Both signs are required: a clean exit code and the end line. The code is -1
                // after the 900 second limit, 128 after a signal and 127 if the child could not be
                // executed.
                if (rc != 0 || !ended) {
                    p->result.ran = false;
                    p->result.problem = "the play did not end (exit " + std::to_string(rc) + ", " + p->dir + ")";
                    ++failures;
                    continue;
                }
                analyse(p->result, cues, p->rec, shapes);
            }
            // Pools the raw counts and offsets of the finished plays, so the percentiles are taken
            // over all onsets instead of being averaged from those of each play.
            Result total;
            total.label = serverKind + " " + output + " all plays";
            total.ran = true;
            for (auto& p : plays) {
                printResult(p->result);
                if (!p->result.ran) continue;
                total.cues += p->result.cues;
                total.heard += p->result.heard;
                total.masked += p->result.masked;
                total.expected += p->result.expected;
                total.matched += p->result.matched;
                total.extra += p->result.extra;
                total.offsets.insert(total.offsets.end(), p->result.offsets.begin(), p->result.offsets.end());
                for (const auto& [clip, hv] : p->result.byClip) {
                    total.byClip[clip].first += hv.first;
                    total.byClip[clip].second += hv.second;
                }
            }
            printResult(total);
            std::fflush(stdout);
        }
    }
    std::printf("recordings and logs: %s\n", base.c_str());
    // Reflects plays that could not start or finish. Cues that went unheard are shown in the
    // printed figures and do not change the exit code.
    return failures ? 1 : 0;
}
