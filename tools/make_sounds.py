#!/usr/bin/env python3
"""Synthesises the game's sounds and music into assets/sounds/ (mono 16-bit WAV, 22050 Hz).

Only the standard library; every random draw comes from a fixed seed, so a run writes the same
files every time. Run it from anywhere: python3 tools/make_sounds.py [OUTPUT_FOLDER]
The clip a scene names "jungle theme" is the file jungle_theme.wav.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi


# ---------------------------------------------------------------- building blocks

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(target, sound, at_seconds=0.0, gain=1.0, wrap=False):
    """Adds sound into target from at_seconds; with wrap, what runs past the end starts over at the
    beginning (a seamless loop)."""
    start = int(at_seconds * RATE)
    n = len(target)
    for i, s in enumerate(sound):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        target[j] += s * gain


def envelope(n, attack, decay_time, hold=0.0):
    """Fast attack, a hold, then an exponential decay (decay_time: seconds to fall to 1/e)."""
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - a - h) / (decay_time * RATE)))
    return out


def adsr(n, attack, decay, sustain, release):
    a, d, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    out = []
    for i in range(n):
        if i < a:
            v = i / max(a, 1)
        elif i < a + d:
            v = 1 - (1 - sustain) * (i - a) / max(d, 1)
        else:
            v = sustain
        if i > n - r:
            v *= max(0.0, (n - i) / max(r, 1))
        out.append(v)
    return out


def noise(n, rng):
    return [rng.uniform(-1, 1) for _ in range(n)]


def lowpass(signal, cutoff):
    """One-pole low-pass; cutoff in Hz (a number or a list, one per sample)."""
    out, y = [], 0.0
    fixed = not isinstance(cutoff, list)
    a = 1 - math.exp(-TAU * cutoff / RATE) if fixed else 0
    for i, x in enumerate(signal):
        if not fixed:
            a = 1 - math.exp(-TAU * cutoff[i] / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - l for x, l in zip(signal, low)]


def bandpass(signal, centre, q):
    """A resonant band-pass (a biquad), for voices and rings."""
    w = TAU * centre / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in signal:
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def times(signal, env):
    return [s * e for s, e in zip(signal, env)]


def add(*signals):
    n = max(len(s) for s in signals)
    out = [0.0] * n
    for s in signals:
        for i, v in enumerate(s):
            out[i] += v
    return out


def sweep(n, start_hz, end_hz, shape="sine", curve=6.0):
    """A tone gliding from start_hz to end_hz, exponentially."""
    out, phase = [], 0.0
    for i in range(n):
        t = i / max(n - 1, 1)
        f = end_hz + (start_hz - end_hz) * math.exp(-curve * t)
        phase += f / RATE
        out.append(wave_at(phase, shape))
    return out


def wave_at(phase, shape):
    p = phase % 1.0
    if shape == "sine":
        return math.sin(TAU * p)
    if shape == "triangle":
        return 4 * abs(p - 0.5) - 1
    if shape == "saw":
        return 2 * p - 1
    if shape == "square":
        return 1.0 if p < 0.5 else -1.0
    raise ValueError(shape)


def tone(freq, seconds, shape="sine", vibrato=0.0):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = freq * (1 + vibrato * math.sin(TAU * 5.5 * i / RATE))
        phase += f / RATE
        out.append(wave_at(phase, shape))
    return out


def looped_noise(n, rng, shape):
    """Shaped noise n samples long that joins its own start: the extra tail is cross-faded into the
    head, so the sample after the last is the one the noise had gone on to."""
    join = int(0.1 * RATE)
    raw = shape(noise(n + join, rng))
    out = raw[:n]
    for i in range(join):
        w = i / join
        out[i] = out[i] * w + raw[n + i] * (1 - w)
    return out


def echo(signal, delay, feedback, tail):
    out = signal + [0.0] * int(tail * RATE)
    d = int(delay * RATE)
    for i in range(d, len(out)):
        out[i] += out[i - d] * feedback
    return out


def normalise(signal, peak=0.9):
    top = max((abs(s) for s in signal), default=0) or 1
    return [s * peak / top for s in signal]


def fade_out(signal, seconds):
    n = int(seconds * RATE)
    for k in range(min(n, len(signal))):
        signal[-1 - k] *= k / n
    return signal


def soft_clip(signal, drive=1.0):
    return [math.tanh(s * drive) for s in signal]


# ---------------------------------------------------------------- effects

def gunshot(seed, length, crack_cutoff, body_cutoff, decay, thump_hz, thump_gain, tail_echo=0.0, peak=0.95):
    rng = random.Random(seed)
    n = int(length * RATE)
    raw = noise(n, rng)
    crack = times(highpass(lowpass(raw, crack_cutoff), 300), envelope(n, 0.0005, decay * 0.25))
    body = times(lowpass(raw, body_cutoff), envelope(n, 0.001, decay))
    thump = times(sweep(n, thump_hz * 2.5, thump_hz, "sine", 12), envelope(n, 0.001, decay * 0.8))
    shot = add([c * 0.9 for c in crack], body, [t * thump_gain for t in thump])
    shot = soft_clip(normalise(shot), 1.6)
    if tail_echo:
        shot = echo(shot, 0.11, tail_echo, 0.0)[:n]
    return fade_out(normalise(shot, peak), 0.02)


def click(seed, length=0.06, pitch=2200, peak=0.6):
    rng = random.Random(seed)
    n = int(length * RATE)
    ping = times(tone(pitch, length), envelope(n, 0.0005, 0.008))
    tick = times(highpass(noise(n, rng), 2000), envelope(n, 0.0002, 0.003))
    return normalise(add(ping, tick), peak)


def mechanical(seed, events, length):
    """A sequence of metal clicks and slides: (time, kind) pairs."""
    rng = random.Random(seed)
    out = silence(length)
    for at, kind in events:
        if kind == "click":
            mix_into(out, click(rng.randrange(1 << 30), 0.05, rng.uniform(1800, 3200)), at, 0.9)
        elif kind == "clack":
            n = int(0.09 * RATE)
            hit = add(bandpass(noise(n, rng), rng.uniform(900, 1400), 4), times(tone(rng.uniform(500, 700), 0.09), envelope(n, 0.0005, 0.02)))
            mix_into(out, times(hit, envelope(n, 0.0005, 0.025)), at, 0.9)
        elif kind == "slide":
            n = int(0.16 * RATE)
            s = times(bandpass(noise(n, rng), 3000, 2), adsr(n, 0.03, 0.05, 0.6, 0.06))
            mix_into(out, s, at, 0.35)
    return normalise(out, 0.7)


def footstep(seed, surface):
    rng = random.Random(seed)
    length = 0.28
    n = int(length * RATE)
    if surface == "jungle":
        thud = times(lowpass(noise(n, rng), 350), envelope(n, 0.004, 0.04))
        crunch = times(bandpass(noise(n, rng), 1800, 1.5), [e * (1 if rng.random() < 0.25 else 0.3) for e in envelope(n, 0.006, 0.05)])
        step = add([t * 2.5 for t in thud], [c * 0.8 for c in crunch])
    elif surface == "sand":
        hiss = times(bandpass(noise(n, rng), 2600, 0.8), adsr(n, 0.02, 0.06, 0.3, 0.12))
        thud = times(lowpass(noise(n, rng), 250), envelope(n, 0.006, 0.03))
        step = add(hiss, [t * 1.5 for t in thud])
    else:  # metal
        ring = add(*[times(tone(f, length), envelope(n, 0.0005, d)) for f, d in ((410, 0.07), (1130, 0.04), (2370, 0.025))])
        hit = times(highpass(noise(n, rng), 1500), envelope(n, 0.0003, 0.006))
        thud = times(lowpass(noise(n, rng), 300), envelope(n, 0.002, 0.03))
        step = add([r * 0.6 for r in ring], hit, [t * 1.5 for t in thud])
    return fade_out(normalise(step, 0.55), 0.03)


def impact(seed):
    rng = random.Random(seed)
    n = int(0.25 * RATE)
    crack = times(highpass(noise(n, rng), 2500), envelope(n, 0.0003, 0.006))
    debris = times(bandpass(noise(n, rng), 900, 1.2), envelope(n, 0.002, 0.05))
    thud = times(sweep(n, 220, 90), envelope(n, 0.001, 0.04))
    return fade_out(normalise(add(crack, debris, [t * 0.6 for t in thud]), 0.7), 0.02)


def explosion(seed):
    rng = random.Random(seed)
    length = 2.2
    n = int(length * RATE)
    cutoff = [150 + 3500 * math.exp(-i / (0.08 * RATE)) for i in range(n)]
    rumble = times(lowpass(lowpass(noise(n, rng), cutoff), 900), envelope(n, 0.003, 0.55))
    boom = times(sweep(n, 120, 32, "sine", 5), envelope(n, 0.002, 0.35))
    crack = times(highpass(noise(n, rng), 1200), envelope(n, 0.0005, 0.03))
    blast = add([r * 2.2 for r in rumble], [b * 1.3 for b in boom], [c * 0.7 for c in crack])
    return fade_out(normalise(soft_clip(normalise(blast), 2.0), 0.95), 0.3)


def whoosh(seed, length=0.45):
    rng = random.Random(seed)
    n = int(length * RATE)
    centre = [700 + 1600 * math.sin(math.pi * i / n) for i in range(n)]
    swish = lowpass(highpass(noise(n, rng), 400), centre)
    return normalise(times(swish, adsr(n, 0.12, 0.1, 0.7, 0.2)), 0.5)


def voice(seed, length, pitch_path, formants, breath=0.15, peak=0.7):
    """A sung vowel: a buzzing source at a gliding pitch through formant band-passes."""
    rng = random.Random(seed)
    n = int(length * RATE)
    source, phase = [], 0.0
    for i in range(n):
        t = i / n
        f = pitch_path(t) * (1 + 0.01 * math.sin(TAU * 6 * i / RATE)) * (1 + rng.uniform(-0.004, 0.004))
        phase += f / RATE
        source.append(wave_at(phase, "saw") + breath * rng.uniform(-1, 1))
    shaped = add(*[[s * g for s in bandpass(source, f, 6)] for f, g in formants])
    return fade_out(normalise(times(shaped, adsr(n, 0.02, 0.1, 0.8, length * 0.4)), peak), 0.05)


def coin():
    out = silence(0.45)
    for at, f in ((0.0, 987.8), (0.07, 1318.5)):
        n = int(0.38 * RATE)
        blip = add(tone(f, 0.38, "square"), [0.5 * s for s in tone(f * 2, 0.38)])
        mix_into(out, times(lowpass(blip, 5000), envelope(n, 0.002, 0.09)), at, 0.5)
    return normalise(out, 0.6)


def reward():
    out = silence(1.6)
    notes = ((0.0, 523.3), (0.12, 659.3), (0.24, 784.0), (0.36, 1046.5))
    for at, f in notes:
        n = int(0.9 * RATE)
        note = add(tone(f, 0.9, "triangle"), [0.3 * s for s in tone(f * 2, 0.9)])
        mix_into(out, times(note, envelope(n, 0.005, 0.25)), at, 0.5)
    n = int(1.1 * RATE)
    chord = add(*[tone(f, 1.1, "triangle", 0.004) for f in (523.3, 659.3, 784.0, 1046.5)])
    mix_into(out, times(chord, adsr(n, 0.02, 0.2, 0.6, 0.6)), 0.48, 0.3)
    return fade_out(normalise(out, 0.75), 0.1)


def helicopter(seed):
    """A seamless loop: the rotor's thumps, the tail rotor's buzz and the turbine's whine."""
    rng = random.Random(seed)
    length = 2.0
    n = int(length * RATE)
    out = [0.0] * n
    beats = 11  # blade passes in the loop
    for k in range(beats):
        m = int(0.16 * RATE)
        thump = times(lowpass(noise(m, rng), 260), envelope(m, 0.008, 0.045))
        mix_into(out, thump, k * length / beats, 2.0, wrap=True)
    whine = [0.06 * math.sin(TAU * 1450 * i / RATE) + 0.04 * math.sin(TAU * 2910 * i / RATE) for i in range(n)]
    buzz = [0.08 * wave_at(44 * i / RATE, "saw") for i in range(n)]
    wind = looped_noise(n, rng, lambda x: lowpass(x, 500))
    return normalise(add(out, whine, buzz, [0.4 * w for w in wind]), 0.6)


def train(seed):
    """A seamless loop: rails clacking in pairs over the rumble of the wheels."""
    rng = random.Random(seed)
    length = 3.2
    n = int(length * RATE)
    out = [0.0] * n
    for at in (0.0, 0.16, 1.6, 1.76):
        m = int(0.2 * RATE)
        clack = add(times(bandpass(noise(m, rng), 700, 3), envelope(m, 0.001, 0.03)),
                    times(tone(260, 0.2), envelope(m, 0.001, 0.05)))
        mix_into(out, clack, at, 1.2, wrap=True)
    rumble = looped_noise(n, rng, lambda x: lowpass(lowpass(x, 120), 200))
    hum = [0.05 * math.sin(TAU * 55 * i / RATE) for i in range(n)]
    return normalise(add(out, [6 * r for r in rumble], hum), 0.6)


# ---------------------------------------------------------------- music

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    """'A4' -> 440; sharps as 'F#3', flats as 'Bb3'."""
    letter, rest = name[0], name[1:]
    shift = 0
    if rest.startswith("#"):
        shift, rest = 1, rest[1:]
    elif rest.startswith("b"):
        shift, rest = -1, rest[1:]
    midi = 12 * (int(rest) + 1) + NOTE[letter] + shift
    return 440.0 * 2 ** ((midi - 69) / 12)


def pluck(f, seconds, shape="triangle", bright=3000):
    n = int(seconds * RATE)
    body = add(tone(f, seconds, shape), [0.25 * s for s in tone(f * 2.005, seconds)])
    return times(lowpass(body, bright), envelope(n, 0.004, seconds * 0.35))


def pad(f, seconds, shape="saw", cutoff=900):
    n = int(seconds * RATE)
    body = add(tone(f, seconds, shape), tone(f * 1.004, seconds, shape), [0.5 * s for s in tone(f / 2, seconds, "sine")])
    return times(lowpass(body, cutoff), adsr(n, seconds * 0.25, 0.1, 0.8, seconds * 0.3))


def drum(kind, rng):
    if kind == "kick":
        n = int(0.3 * RATE)
        return times(sweep(n, 160, 45, "sine", 10), envelope(n, 0.001, 0.09))
    if kind == "hat":
        n = int(0.06 * RATE)
        return [0.25 * s for s in times(highpass(noise(n, rng), 6000), envelope(n, 0.0005, 0.012))]
    if kind == "snare":
        n = int(0.2 * RATE)
        return add(times(bandpass(noise(n, rng), 1800, 0.8), envelope(n, 0.001, 0.05)),
                   [0.4 * s for s in times(tone(190, 0.2), envelope(n, 0.001, 0.04))])
    if kind == "tom":
        n = int(0.35 * RATE)
        return times(sweep(n, 220, 110, "sine", 6), envelope(n, 0.002, 0.12))
    if kind == "shaker":
        n = int(0.09 * RATE)
        return [0.2 * s for s in times(bandpass(noise(n, rng), 5000, 1), adsr(n, 0.02, 0.02, 0.5, 0.04))]
    raise ValueError(kind)


def song(seed, bpm, bars, chords, scale, bass_shape, lead_shape, drums, lead_density, pad_cutoff, lead_octave_shift=0):
    """A loop of bars 4/4 bars: a pad on each bar's chord, a bass on the beats, a melody drawn from
    the scale (seeded) and a drum pattern of 16 steps per bar. Tails wrap round, so it loops clean."""
    rng = random.Random(seed)
    beat = 60.0 / bpm
    bar = 4 * beat
    length = bars * bar
    out = [0.0] * int(length * RATE)
    step = beat / 4
    melody_rng = random.Random(seed + 1)
    phrase = []  # the melody of two bars, played with variations
    degree = 2
    for s in range(32):
        if melody_rng.random() < lead_density:
            degree = max(0, min(len(scale) - 1, degree + melody_rng.choice((-2, -1, -1, 1, 1, 2, 0))))
            phrase.append((s, scale[degree], melody_rng.choice((1, 2, 2, 3))))
    for b in range(bars):
        chord = chords[b % len(chords)]
        root = chord[0]
        at = b * bar
        for note in chord:
            mix_into(out, pad(freq(note), bar * 1.05, "saw", pad_cutoff), at, 0.07, wrap=True)
        for k in range(4):
            bass_note = root if k != 2 else chord[min(2, len(chord) - 1)]
            f = freq(bass_note) / 2
            mix_into(out, pluck(f, beat * 0.9, bass_shape, 700), at + k * beat, 0.35, wrap=True)
        if b % 4 != 3 or bars < 4:  # the last bar of four breathes
            for s, note, steps in phrase:
                if (s >= 16) != (b % 2 == 1):
                    continue
                f = freq(note) * (2 ** lead_octave_shift)
                mix_into(out, pluck(f, step * steps * 2.2, lead_shape, 2600), at + (s % 16) * step, 0.22, wrap=True)
        for s in range(16):
            for kind, pattern in drums.items():
                if pattern[s] == "x":
                    mix_into(out, drum(kind, rng), at + s * step, 0.55, wrap=True)
    return normalise(soft_clip(normalise(out, 1.0), 1.3), 0.6)


def menu_theme():
    return song(7, 96, 8,
                [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C3", "E3", "G3"], ["G3", "B3", "D4"]],
                ["A4", "B4", "C5", "D5", "E5", "G5", "A5"], "triangle", "square",
                {"kick": "x.......x.......", "snare": "....x.......x...", "hat": "..x...x...x...x."}, 0.45, 1100)


def jungle_theme():
    return song(11, 104, 8,
                [["D3", "F3", "A3"], ["C3", "E3", "G3"], ["Bb2", "D3", "F3"], ["C3", "E3", "G3"]],
                ["D4", "E4", "F4", "G4", "A4", "C5", "D5"], "sine", "triangle",
                {"kick": "x.....x...x.....", "tom": "...x.......x..x.", "shaker": "x.xxx.xxx.xxx.xx"}, 0.4, 700, 1)


def desert_theme():
    return song(23, 92, 8,
                [["E3", "G#3", "B3"], ["F3", "A3", "C4"], ["E3", "G#3", "B3"], ["D3", "F3", "A3"]],
                ["E4", "F4", "G#4", "A4", "B4", "C5", "D5", "E5"], "triangle", "saw",
                {"kick": "x.......x.x.....", "tom": "......x.......x.", "hat": "x...x...x...x...", "snare": "....x.......x..."}, 0.35, 900)


def pause_theme():
    return song(31, 70, 4,
                [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["D3", "F3", "A3"], ["E3", "G#3", "B3"]],
                ["A4", "C5", "D5", "E5", "G5"], "sine", "sine", {}, 0.25, 600)


# ---------------------------------------------------------------- the set

def sounds():
    yield "click", click(1, 0.15)
    yield "shot", gunshot(2, 0.2, 7000, 1800, 0.06, 110, 0.6)
    yield "pistol_shot", gunshot(3, 0.3, 8000, 2200, 0.05, 140, 0.5)
    yield "mp5_shot", gunshot(4, 0.22, 9000, 2600, 0.035, 150, 0.45, peak=0.85)
    yield "shotgun_shot", gunshot(5, 0.7, 5000, 1200, 0.13, 70, 1.0, tail_echo=0.25)
    yield "m4_shot", gunshot(6, 0.35, 7500, 2000, 0.05, 120, 0.6)
    yield "sniper_shot", gunshot(7, 1.2, 6500, 1500, 0.12, 80, 1.0, tail_echo=0.35)
    yield "enemy_rifle_shot", gunshot(8, 0.35, 6000, 1600, 0.055, 105, 0.55, peak=0.8)
    yield "reload", mechanical(9, ((0.05, "click"), (0.12, "slide"), (0.45, "clack"), (0.75, "slide"), (0.9, "clack")), 1.1)
    yield "empty_click", click(10, 0.1, 1400, 0.5)
    yield "step_jungle", footstep(11, "jungle")
    yield "step_sand", footstep(12, "sand")
    yield "step_metal", footstep(13, "metal")
    yield "impact", impact(14)
    yield "grenade_throw", whoosh(15)
    yield "explosion", explosion(16)
    yield "hurt", voice(17, 0.4, lambda t: 170 - 60 * t, ((600, 1.0), (1000, 0.6), (2500, 0.25)), 0.3)
    yield "enemy_alert", voice(18, 0.55, lambda t: 160 + 90 * math.sin(math.pi * min(t * 1.4, 1)), ((700, 1.0), (1150, 0.7), (2600, 0.3)), 0.2, 0.8)
    yield "enemy_death", voice(19, 0.9, lambda t: 150 - 70 * t, ((520, 1.0), (850, 0.5), (2400, 0.2)), 0.35)
    yield "coin", coin()
    yield "reward", reward()
    yield "helicopter", helicopter(20)
    yield "train", train(21)
    yield "menu_theme", menu_theme()
    yield "jungle_theme", jungle_theme()
    yield "desert_theme", desert_theme()
    yield "pause_theme", pause_theme()


def write(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    only = set(sys.argv[2:])
    for name, samples in sounds():
        if only and name not in only:
            continue
        write(os.path.join(folder, name + ".wav"), samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
