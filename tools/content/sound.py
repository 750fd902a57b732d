"""Sound generator: the game's effects and a calm music loop per planet, synthesised from a
seed and written as 16-bit mono WAV files.

Effects: a tap, a miss, a found object, a filled panel field, a window opening and closing,
and the win. Music: soft pad chords, a bass and a bell melody on a pentatonic scale; the
loop's echo tail is wrapped round to its start so the loop joins without a click.
"""
import math
import random
import wave

import numpy as np

RATE = 44100
MUSIC_RATE = 22050


def note(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12)


def env(length, attack, release, rate=RATE):
    n = int(length * rate)
    e = np.ones(n)
    a = max(1, int(attack * rate))
    r = max(1, int(release * rate))
    e[:a] = np.linspace(0, 1, a)
    e[-r:] *= np.linspace(1, 0, r) ** 2
    return e


def tone(freq, length, rate=RATE, partials=((1, 1.0),), decay=0.0, glide=0.0):
    """Sum of sine partials; decay in 1/s (exponential), glide: relative pitch change over the tone."""
    n = int(length * rate)
    t = np.arange(n) / rate
    f = freq * (1 + glide * t / max(length, 1e-6))
    phase = 2 * math.pi * np.cumsum(f) / rate
    out = np.zeros(n)
    for mult, amp in partials:
        out += amp * np.sin(phase * mult)
    if decay:
        out *= np.exp(-decay * t)
    return out


def noise(length, rng, rate=RATE):
    return np.array([rng.uniform(-1, 1) for _ in range(int(length * rate))])


def lowpass(x, cutoff, rate=RATE):
    """One-pole low-pass filter; cutoff may be a number or an array per sample."""
    out = np.zeros_like(x)
    c = np.broadcast_to(np.asarray(cutoff, dtype=float), x.shape)
    a = 1 - np.exp(-2 * math.pi * c / rate)
    y = 0.0
    for i in range(len(x)):
        y += a[i] * (x[i] - y)
        out[i] = y
    return out


def echo(x, delay, feedback, rate=RATE, wrap=False):
    d = int(delay * rate)
    out = np.copy(x)
    if wrap:
        for _ in range(6):
            out = x + feedback * np.roll(out, d)
        return out
    out = np.concatenate([out, np.zeros(d * 6)])
    for i in range(d, len(out)):
        out[i] += feedback * out[i - d]
    return out


def place(buf, sound, at, rate=RATE):
    i = int(at * rate)
    j = min(len(buf), i + len(sound))
    buf[i:j] += sound[: j - i]


def normalise(x, peak=0.8):
    m = np.max(np.abs(x))
    return x if m == 0 else x * (peak / m)


def write_wav(path, samples, rate=RATE):
    data = (np.clip(samples, -1, 1) * 32767).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data)


BELL = ((1, 1.0), (2.01, 0.35), (3.02, 0.12), (4.2, 0.06))


def bell(freq, length, decay=5.0):
    return tone(freq, length, partials=BELL, decay=decay) * env(length, 0.004, 0.05)


def effects(seed):
    """The effect sounds by name."""
    rng = random.Random(seed)
    out = {}
    # a soft wooden tap
    tap = tone(880, 0.09, partials=((1, 1.0), (2.7, 0.3)), decay=45) + 0.3 * noise(0.09, rng) * np.exp(-np.arange(int(0.09 * RATE)) / 120)
    out["Tap"] = normalise(tap * env(0.09, 0.001, 0.02), 0.6)
    # a miss: a short falling boop
    miss = tone(320, 0.2, partials=((1, 1.0), (2, 0.2)), glide=-0.45, decay=12)
    out["Miss"] = normalise(lowpass(miss * env(0.2, 0.005, 0.06), 1800), 0.55)
    # found: two bright bell notes
    found = np.zeros(int(0.7 * RATE))
    place(found, bell(note(88), 0.5, 7), 0)
    place(found, bell(note(95), 0.6, 6), 0.09)
    out["Found"] = normalise(found, 0.7)
    # a panel field filled: a quick rising sparkle
    filled = np.zeros(int(0.8 * RATE))
    for i, n in enumerate([84, 88, 91, 96]):
        place(filled, bell(note(n), 0.45, 8) * (0.8 + 0.2 * i / 3), i * 0.06)
    out["FieldFilled"] = normalise(echo(filled, 0.11, 0.25)[: int(0.9 * RATE)], 0.65)
    # windows: filtered noise swept up or down with a soft tone under it
    for name, up in (("WindowOpen", True), ("WindowClose", False)):
        length = 0.26
        n = int(length * RATE)
        sweep = np.linspace(400, 4000, n) if up else np.linspace(4000, 400, n)
        whoosh = lowpass(noise(length, rng), sweep) * np.sin(np.linspace(0, math.pi, n)) ** 2
        body = tone(note(72 if up else 67), length, glide=0.25 if up else -0.2, decay=6) * 0.25
        out[name] = normalise((whoosh * 1.4 + body) * env(length, 0.01, 0.05), 0.5)
    # the win: a rising arpeggio over a warm chord, then a held bell chord
    length = 2.8
    win = np.zeros(int(length * RATE))
    chord = [60, 64, 67, 72]
    for i, n in enumerate([72, 76, 79, 84, 88, 91]):
        place(win, bell(note(n), 0.6, 4) * 0.8, i * 0.09)
    pad = sum(tone(note(n), 2.2, partials=((1, 1.0), (2, 0.25), (3, 0.08))) for n in chord)
    place(win, pad * env(2.2, 0.25, 1.2) * 0.25, 0.4)
    for n in (84, 88, 91, 96):
        place(win, bell(note(n), 1.8, 1.8) * 0.5, 0.62)
    out["Win"] = normalise(echo(win, 0.18, 0.3)[: int(length * RATE)], 0.75)
    return out


SCALES = {
    "major": [0, 2, 4, 7, 9],          # major pentatonic
    "minor": [0, 3, 5, 7, 10],         # minor pentatonic
    "dorian": [0, 2, 3, 7, 9],
    "lydian": [0, 2, 4, 6, 9],
}


def music(seed, root, mode, bpm, progression, bars=8):
    """A calm loop: pads on the progression (scale degrees), a bass and a bell melody."""
    rng = random.Random(seed)
    rate = MUSIC_RATE
    beat = 60.0 / bpm
    bar = beat * 4
    length = bar * bars
    n = int(length * rate)
    buf = np.zeros(n)
    scale = SCALES[mode]

    def degree(d, octave=0):
        return root + 12 * (octave + d // len(scale)) + scale[d % len(scale)]

    for b in range(bars):
        d = progression[b % len(progression)]
        chord = [degree(d), degree(d + 2), degree(d + 4)]
        pad_len = bar * 1.15
        pad = np.zeros(int(pad_len * rate))
        for k, m in enumerate(chord):
            for detune in (-0.12, 0.12):
                pad += tone(note(m + detune), pad_len, rate, partials=((1, 1.0), (2, 0.18), (3, 0.05)))
        pad *= env(pad_len, bar * 0.4, bar * 0.5, rate) * 0.05
        seg = np.zeros(n)
        place(seg, pad, b * bar, rate)
        # the pad that runs past the end wraps round to the start
        over = int(b * bar * rate) + len(pad) - n
        if over > 0:
            seg[:over] += pad[len(pad) - over:]
        buf += seg
        bass_len = bar * 0.9
        bass = tone(note(degree(d, -2)), bass_len, rate, partials=((1, 1.0), (2, 0.3)), decay=1.2)
        place(buf, bass * env(bass_len, 0.02, 0.4, rate) * 0.18, b * bar, rate)
    # melody: a gentle random walk on the scale, a note every one or two beats, some rests
    pos = len(scale) * 2
    t = 0.0
    while t < length - beat:
        step = rng.choice([1, 2, 2])
        if rng.random() < 0.75:
            pos = max(len(scale), min(len(scale) * 3 + 2, pos + rng.choice([-2, -1, -1, 1, 1, 2])))
            m = degree(pos, 1)
            dur = beat * step * 1.6
            b = tone(note(m), dur, rate, partials=BELL, decay=2.2) * env(dur, 0.006, 0.2, rate) * 0.12
            place(buf, b, t, rate)
        t += beat * step
    buf = echo(buf, beat * 0.75, 0.35, rate, wrap=True)
    return normalise(lowpass(buf, 5000, rate), 0.5)
