#!/usr/bin/python3
"""Compares sets of the nine spoken letters, to choose the voice the game speaks with.

A maintainer's tool (needs Debian's python3-numpy and sox): run it on folders that each hold
SE1.wav ... SE9.wav as a synthesiser wrote them, e.g.
    tools/compare_voices.py /tmp/voices/espeak /tmp/voices/flite_slt ...
For each set it prints, after trimming the silence as gen_sounds does:
  - the closest pair of letters by DTW over MFCCs (c1..c12, 25 ms frames every 10 ms, at 16 kHz),
    mean cost per step of the path: the higher, the harder to confuse;
  - each letter's length, the share of energy above 4 and 8 kHz and the pitch movement (semitones
    between the 10th and 90th percentile of F0) as rough measures of a lively voice;
  - whether any sample reached full scale.

Debian 12's English voices, each letter at a speaking rate that makes it about 0.40 s long
(closest pair and its distance; energy above 8 kHz; pitch movement):
    Festival HTS slt (festvox-us-slt-hts), 32 kHz   M-O 31.1   -35 dB   2.7 st   (chosen)
    espeak-ng en-us, 22 kHz                         H-K 28.3   -47 dB   3.6 st
    Festival kal diphone (festvox-kallpc16k)        B-Q 26.6   none     2.0 st
    Festival ked diphone (festvox-kdlpc16k)         K-Q 26.3   none     1.5 st
    flite kal16 (diphone)                           M-X 27.0   none     1.6 st
    flite slt (clustergen)                          B-K 22.3   none     2.1 st
    flite rms (clustergen)                          B-K 18.7   none     2.1 st
    flite awb (clustergen)                          H-K 16.6   none     3.4 st
As built (the rates in CMakeLists.txt, 0.38 to 0.40 s), slt's closest pair is B-K at 29.4.
"""
import itertools
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

LETTERS = "B H K M O Q R X Y".split()
RATE = 16000


def read(path, rate=None):
    """Samples in -1..1 (first channel), converted by sox when a rate is asked for."""
    if rate is not None:
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "r.wav")
            subprocess.run(["sox", "-D", path, "-r", str(rate), "-c", "1", "-b", "16", out], check=True)
            return read(out)
    with wave.open(path) as w:
        frames = w.readframes(w.getnframes())
        x = np.frombuffer(frames, dtype="<i2").astype(np.float64) / 32768.0
        return x[:: w.getnchannels()], w.getframerate()


def trim(x, rate, floor_db=-40.0, lead=0.010, tail=0.030):
    """The same cut as gen_sounds: 5 ms windows every 1 ms, silence under the loudest by floor_db."""
    win, step = round(0.005 * rate), round(0.001 * rate)
    power = np.array([np.mean(x[a:a + win] ** 2) for a in range(0, len(x) - win + 1, step)])
    loud = np.nonzero(power > power.max() * 10 ** (floor_db / 10))[0]
    begin = max(0, loud[0] * step - round(lead * rate))
    end = min(len(x), loud[-1] * step + win + round(tail * rate))
    return x[begin:end]


def mel_filters(n_fft, rate, n_mels=26):
    mel = lambda f: 2595 * np.log10(1 + f / 700)
    hz = lambda m: 700 * (10 ** (m / 2595) - 1)
    edges = hz(np.linspace(mel(0), mel(rate / 2), n_mels + 2))
    bins = np.fft.rfftfreq(n_fft, 1 / rate)
    fb = np.zeros((n_mels, len(bins)))
    for m in range(n_mels):
        lo, mid, hi = edges[m], edges[m + 1], edges[m + 2]
        fb[m] = np.clip(np.minimum((bins - lo) / (mid - lo), (hi - bins) / (hi - mid)), 0, None)
    return fb


def mfcc(x, rate=RATE, n_fft=512):
    x = np.append(x[0], x[1:] - 0.97 * x[:-1])
    frame, hop = round(0.025 * rate), round(0.010 * rate)
    window = np.hamming(frame)
    frames = np.array([x[a:a + frame] * window for a in range(0, len(x) - frame + 1, hop)])
    power = np.abs(np.fft.rfft(frames, n_fft)) ** 2
    mel = power @ mel_filters(n_fft, rate).T
    # a floor 80 dB under the loudest band, so digital silence and dither read alike
    logmel = np.log(np.maximum(mel, mel.max() * 1e-8))
    n = logmel.shape[1]
    dct = np.cos(np.pi / n * (np.arange(n) + 0.5)[None, :] * np.arange(13)[:, None])
    return (logmel @ dct.T)[:, 1:13]


def dtw(a, b):
    cost = np.linalg.norm(a[:, None, :] - b[None, :, :], axis=2)
    acc = np.full((len(a) + 1, len(b) + 1), np.inf)
    acc[0, 0] = 0
    steps = np.zeros_like(acc)
    for i in range(1, len(a) + 1):
        for j in range(1, len(b) + 1):
            prev = min((acc[i - 1, j - 1], steps[i - 1, j - 1]), (acc[i - 1, j], steps[i - 1, j]),
                       (acc[i, j - 1], steps[i, j - 1]))
            acc[i, j] = prev[0] + cost[i - 1, j - 1]
            steps[i, j] = prev[1] + 1
    return acc[-1, -1] / steps[-1, -1]


def pitch_spread(x, rate):
    """Semitones between the 10th and 90th percentile of F0 over the voiced 40 ms frames."""
    frame, hop = round(0.040 * rate), round(0.010 * rate)
    lo, hi = int(rate / 400), int(rate / 70)
    f0 = []
    for a in range(0, len(x) - frame + 1, hop):
        f = x[a:a + frame] - np.mean(x[a:a + frame])
        if np.sum(f * f) < 1e-6:
            continue
        r = np.correlate(f, f, "full")[frame - 1:]
        best = np.max(r[lo:hi])
        if best <= 0.5 * r[0]:
            continue
        # the shortest lag nearly as good as the best: no octave jumps down
        lag = lo + int(np.nonzero(r[lo:hi] >= 0.9 * best)[0][0])
        f0.append(rate / lag)
    f0 = np.array(f0)
    f0 = f0[np.abs(np.log2(f0 / np.median(f0))) < 0.6] if len(f0) else f0  # tracker slips
    if len(f0) < 3:
        return 0.0
    p10, p90 = np.percentile(f0, [10, 90])
    return 12 * np.log2(p90 / p10)


def share_above_db(x, rate, hz):
    power = np.abs(np.fft.rfft(x)) ** 2
    freqs = np.fft.rfftfreq(len(x), 1 / rate)
    return 10 * np.log10(power[freqs > hz].sum() / power.sum() + 1e-12)


def main(dirs):
    for d in dirs:
        feats, rows = [], []
        for i, letter in enumerate(LETTERS, 1):
            path = os.path.join(d, f"SE{i}.wav")
            raw, rate = read(path)
            t = trim(raw, rate)
            x16, _ = read(path, RATE)
            feats.append(mfcc(trim(x16, RATE)))
            rows.append((letter, len(t) / rate, share_above_db(t, rate, 4000), pitch_spread(t, rate),
                         np.max(np.abs(raw)) >= 32767 / 32768, share_above_db(t, rate, 8000)))
        dist = {(LETTERS[i], LETTERS[j]): dtw(feats[i], feats[j])
                for i, j in itertools.combinations(range(9), 2)}
        (p, q), closest = min(dist.items(), key=lambda kv: kv[1])
        print(f"{os.path.basename(d.rstrip('/'))}: rate {rate} Hz, closest pair {p}-{q} {closest:.2f}, "
              f"H-K {dist[('H', 'K')]:.2f}, mean pair {np.mean(list(dist.values())):.2f}")
        lengths = [r[1] for r in rows]
        print(f"  length {min(lengths):.3f}..{max(lengths):.3f} s, above 4 kHz "
              f"{np.mean([r[2] for r in rows]):.1f} dB, above 8 kHz {np.mean([r[5] for r in rows]):.1f} dB, pitch movement {np.mean([r[3] for r in rows]):.1f} st, "
              f"clipped: {[r[0] for r in rows if r[4]] or 'none'}")
        print("  " + " ".join(f"{r[0]}:{r[1]:.2f}s/{r[3]:.1f}st" for r in rows))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
