#!/usr/bin/env python3
"""Synthesises the game's fifteen sounds into media/sound/*.wav.

    /usr/bin/python3 tools/media/sounds.py            # writes media/sound/*.wav
    /usr/bin/python3 tools/media/sounds.py --out DIR  # the same paths under DIR
    /usr/bin/python3 tools/media/sounds.py --check    # compares with the committed files

Everything is plain Python arithmetic (no numpy) and every noise source is a
seeded random.Random, so a run gives the same samples on any machine; only
the last bit of a libm function may differ, which --check tolerates as one
step of the 16-bit sample.

The output is 22050 Hz, 16-bit mono PCM: the rate the game opens the mixer
at, so SDL_mixer only has to copy the samples to both channels.
"""

import argparse
import io
import math
import os
import random
import struct
import sys
import tempfile
import wave

REPO_ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOUND_DIR = "media/sound"
RATE = 22050
TAU = 2.0 * math.pi

# Peak levels as fractions of full scale.  The loud ones stop at -3 dBFS so
# that two of them at once do not clip much in the mixer; footsteps, heard on
# every step, stay well below everything else.
LOUD = 0.708  # -3 dBFS
MEDIUM = 0.5  # -6 dBFS
QUIET = 0.2  # -14 dBFS


# ---------------------------------------------------------------- building blocks

def count(seconds):
    return int(round(seconds * RATE))


def const(value, n):
    return [value] * n


def glide(start, end, n):
    """A value moving from start to end over n samples by equal ratios, as
    a pitch glides."""
    if n <= 1:
        return [start] * n
    ratio = end / start
    return [start * ratio ** (i / (n - 1)) for i in range(n)]


def ramps(points, n):
    """A piecewise-linear curve through (seconds, value) points, held flat
    after the last one."""
    out = []
    k = 0
    for i in range(n):
        t = i / RATE
        while k + 1 < len(points) and points[k + 1][0] <= t:
            k += 1
        if k + 1 == len(points):
            out.append(points[-1][1])
            continue
        (t0, v0), (t1, v1) = points[k], points[k + 1]
        out.append(v0 + (v1 - v0) * (t - t0) / (t1 - t0))
    return out


def _blep(t, dt):
    # Smooths the jump of a sawtooth or square over one sample, which keeps
    # their harmonics from folding back as whistles at this low sample rate.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def oscillator(freqs, shape="sine", phase=0.0):
    out = []
    for f in freqs:
        dt = f / RATE
        if shape == "sine":
            out.append(math.sin(TAU * phase))
        elif shape == "triangle":
            out.append(4.0 * abs(phase - 0.5) - 1.0)
        elif shape == "saw":
            out.append(2.0 * phase - 1.0 - _blep(phase, dt))
        elif shape == "square":
            v = 1.0 if phase < 0.5 else -1.0
            out.append(v + _blep(phase, dt) - _blep((phase + 0.5) % 1.0, dt))
        else:
            raise ValueError(shape)
        phase += dt
        phase -= math.floor(phase)
    return out


def harmonics(freqs, partials):
    """Additive tone: {harmonic number: amplitude}; a harmonic is silent
    while it lies above 0.45 x the sample rate, where it would alias."""
    out = []
    phase = 0.0
    limit = 0.45 * RATE
    for f in freqs:
        v = 0.0
        for k, amplitude in partials.items():
            if k * f < limit:
                v += amplitude * math.sin(TAU * k * phase)
        out.append(v)
        phase += f / RATE
        phase -= math.floor(phase)
    return out


def noise(n, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def crackle(n, seed, density):
    """Sparse random clicks, `density` per second on average at the start and
    thinning out to none at the end: debris, sparks."""
    rng = random.Random(seed)
    out = []
    for i in range(n):
        p = density / RATE * (1.0 - i / n) ** 2
        out.append(rng.uniform(-1.0, 1.0) if rng.random() < p else 0.0)
    return out


def decay(n, attack, tau, delay=0.0):
    """Silent for `delay` seconds, a linear rise over `attack` seconds, then an
    exponential fall with time constant `tau` seconds."""
    a = max(1, count(attack))
    d = count(delay)
    out = []
    for i in range(n):
        if i < d:
            out.append(0.0)
        elif i < d + a:
            out.append((i - d) / a)
        else:
            out.append(math.exp(-(i - d - a) / (tau * RATE)))
    return out


def hann(n):
    return [0.5 - 0.5 * math.cos(TAU * (i + 0.5) / n) for i in range(n)]


def lowpass(x, cutoff):
    """One-pole low-pass; `cutoff` is a frequency or a list of them."""
    cut = cutoff if isinstance(cutoff, list) else const(cutoff, len(x))
    y = 0.0
    out = []
    for v, fc in zip(x, cut):
        y += (1.0 - math.exp(-TAU * fc / RATE)) * (v - y)
        out.append(y)
    return out


def svf(x, cutoff, q, mode):
    """State-variable filter (trapezoidal form, stable under fast sweeps):
    mode 'low', 'band' or 'high'.  `cutoff` may be a list."""
    cut = cutoff if isinstance(cutoff, list) else const(cutoff, len(x))
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = []
    for v, fc in zip(x, cut):
        g = math.tan(math.pi * min(fc, RATE * 0.45) / RATE)
        a1 = 1.0 / (1.0 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
        v3 = v - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "low":
            out.append(v2)
        elif mode == "band":
            out.append(v1)
        else:
            out.append(v - k * v1 - v2)
    return out


def times(*signals):
    return [math.prod(values) for values in zip(*signals)]


def mix(*layers):
    """Sums (gain, signal) pairs; shorter signals are padded with silence."""
    n = max(len(s) for _, s in layers)
    out = [0.0] * n
    for gain, s in layers:
        for i, v in enumerate(s):
            out[i] += gain * v
    return out


def place(signal, at, n):
    """The signal starting `at` seconds into n samples of silence."""
    start = count(at)
    out = [0.0] * n
    for i, v in enumerate(signal):
        if start + i < n:
            out[start + i] = v
    return out


def saturate(x, drive):
    return [math.tanh(drive * v) / math.tanh(drive) for v in x]


def finish(x, peak, fade_in=0.002, fade_out=0.008):
    """Removes any DC, fades both ends to silence (no click where the sound
    starts or is cut off) and scales the loudest sample to `peak`."""
    n = len(x)
    fi, fo = max(1, count(fade_in)), max(1, count(fade_out))
    x = list(x)
    for i in range(fi):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    # Take the mean out along a window that is zero at both ends, so the
    # faded edges stay silent.
    w = hann(n)
    c = sum(x) / sum(w)
    x = [v - c * wv for v, wv in zip(x, w)]
    top = max(abs(v) for v in x)
    return [v * peak / top for v in x]


def note(name):
    """Frequency of a note like 'C5' or 'F#4' (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semitone -= 1
        rest = rest[1:]
    return 440.0 * 2.0 ** (semitone / 12.0 + int(rest) - 4)


def tone(freq, seconds, shape, attack=0.005, release=0.05, sustain=0.6, decay_time=0.08,
         vibrato=0.0, vibrato_rate=5.5):
    """One note: an attack-decay-sustain envelope released over the last
    `release` seconds, with optional vibrato (a fraction of the pitch)."""
    n = count(seconds)
    freqs = [freq * (1.0 + vibrato * math.sin(TAU * vibrato_rate * i / RATE)) for i in range(n)]
    wave_ = oscillator(freqs, shape)
    a, d, r = max(1, count(attack)), max(1, count(decay_time)), max(1, count(release))
    env = []
    for i in range(n):
        if i < a:
            e = i / a
        elif i < a + d:
            e = 1.0 - (1.0 - sustain) * (i - a) / d
        else:
            e = sustain
        if i >= n - r:
            e *= (n - i) / r
        env.append(e)
    return times(wave_, env)


# ---------------------------------------------------------------- the sounds

def footstep(seed, thump_from, thump_to, scuff_freq, seconds):
    """A boot on hard ground: a short low knock and a gritty scuff."""
    n = count(seconds)
    knock = times(oscillator(glide(thump_from, thump_to, n)), decay(n, 0.001, 0.014))
    scuff = times(svf(noise(n, seed), scuff_freq, 1.2, "band"), decay(n, 0.0005, 0.007))
    return finish(mix((0.9, knock), (1.4, scuff)), QUIET, fade_out=0.012)


def tac():
    return footstep(101, 150.0, 85.0, 1700.0, 0.075)


def tic():
    # The other foot: a little higher and drier, so a walk does not drone.
    return footstep(102, 185.0, 105.0, 2400.0, 0.065)


def jump():
    n = count(0.2)
    pitch = glide(210.0, 640.0, n)
    body = lowpass(oscillator(pitch, "square"), 2500.0)
    air = svf(noise(n, 201), glide(700.0, 2600.0, n), 1.5, "band")
    env = decay(n, 0.004, 0.09)
    return finish(mix((0.6, times(body, env)), (0.5, times(air, decay(n, 0.01, 0.05)))),
                  0.45, fade_out=0.03)


def explosion():
    n = count(1.3)
    blast = times(svf(noise(n, 301), glide(3500.0, 180.0, n), 0.8, "low"), decay(n, 0.002, 0.32))
    rumble = times(lowpass(lowpass(noise(n, 302), 110.0), 110.0), decay(n, 0.01, 0.55))
    boom = times(oscillator(glide(72.0, 32.0, n)), decay(n, 0.003, 0.18))
    debris = times(svf(crackle(n, 303, 180.0), 2200.0, 1.0, "band"), decay(n, 0.05, 0.5))
    mixed = mix((1.0, blast), (9.0, rumble), (0.9, boom), (2.5, debris))
    return finish(saturate(mixed, 1.6), LOUD, fade_out=0.12)


def shotgun():
    n = count(0.45)
    crack = times(svf(noise(n, 401), 4200.0, 0.7, "low"), decay(n, 0.0008, 0.035))
    body = times(lowpass(noise(n, 402), 650.0), decay(n, 0.002, 0.11))
    thump = times(oscillator(glide(115.0, 48.0, n)), decay(n, 0.001, 0.06))
    mixed = mix((1.0, crack), (2.2, body), (0.8, thump))
    return finish(saturate(mixed, 2.0), LOUD, fade_out=0.06)


def minigun():
    # One round.  The game starts it again every frame (29 ms) while the
    # trigger is held, on the first free mixer channel: at 50 ms no more than
    # two copies play at once, and the run of them makes the rattle.
    n = count(0.05)
    crack = times(svf(noise(n, 501), 2600.0, 0.8, "band"), decay(n, 0.0005, 0.008))
    body = times(lowpass(noise(n, 502), 900.0), decay(n, 0.001, 0.012))
    ring = times(oscillator(const(3150.0, n)), decay(n, 0.0005, 0.006))
    return finish(mix((1.0, crack), (1.6, body), (0.25, ring)), 0.65, fade_in=0.0005, fade_out=0.01)


def flame():
    # Restarted every 29 ms while firing, like the minigun.  Its envelope is a
    # Hann window two frames long, and two such windows half a window apart add
    # up to a constant: the run of copies becomes one steady roar.
    n = 2 * count(0.029)
    roar = svf(noise(n, 601), 420.0, 0.9, "band")
    hiss = svf(noise(n, 602), 1800.0, 1.2, "band")
    flicker = svf(crackle(n, 603, 900.0), 3000.0, 1.5, "band")
    sound = times(mix((1.0, roar), (0.35, hiss), (0.6, flicker)), hann(n))
    return finish(sound, 0.45, fade_in=0.0005, fade_out=0.0005)


def shield():
    """The swing of a fist: air rushing past."""
    n = count(0.22)
    centre = ramps([(0.0, 450.0), (0.09, 2100.0), (0.22, 800.0)], n)
    air = svf(noise(n, 701), centre, 2.2, "band")
    swell = [math.sin(0.5 * math.pi * (i / n) / 0.4) ** 2 if i / n < 0.4 else
             math.cos(0.5 * math.pi * (i / n - 0.4) / 0.6) ** 2 for i in range(n)]
    return finish(times(air, swell), MEDIUM, fade_out=0.02)


def bigjump():
    """The Brute landing: a heavy stomp that shakes the ground."""
    n = count(0.5)
    stomp = times(oscillator(glide(95.0, 36.0, n)), decay(n, 0.002, 0.12))
    ground = times(svf(noise(n, 801), glide(450.0, 140.0, n), 0.9, "low"), decay(n, 0.002, 0.09))
    rattle = times(svf(noise(n, 802), 1500.0, 1.0, "band"), decay(n, 0.004, 0.03, delay=0.01))
    mixed = mix((1.0, stomp), (1.6, ground), (0.25, rattle))
    return finish(saturate(mixed, 2.2), LOUD, fade_out=0.08)


def punch():
    """The Brute's blow landing: a smack on top of a deep thud."""
    n = count(0.3)
    smack = times(svf(noise(n, 901), 1300.0, 0.7, "band"), decay(n, 0.0005, 0.016))
    thud = times(oscillator(glide(150.0, 58.0, n)), decay(n, 0.001, 0.05))
    weight = times(lowpass(noise(n, 902), 300.0), decay(n, 0.002, 0.07))
    mixed = mix((1.4, smack), (1.0, thud), (3.0, weight))
    return finish(saturate(mixed, 2.5), LOUD, fade_out=0.05)


def shout():
    """A dying cry, "argh": a rough voice (a pulse train through three
    formant resonators) sliding from an open "a" into a growled "r" and a
    breathy "gh"."""
    seconds = 0.62
    n = count(seconds)
    rng = random.Random(1001)
    # Pitch: a jump up at the hit, then falling as the breath runs out, with
    # a shake and some roughness from period to period.
    base = ramps([(0.0, 170.0), (0.06, 230.0), (0.3, 190.0), (seconds, 118.0)], n)
    pitch = []
    jitter = 1.0
    phase = 0.0
    for i, f in enumerate(base):
        phase += f / RATE
        if phase >= 1.0:
            phase -= 1.0
            jitter = 1.0 + rng.uniform(-0.012, 0.012)
        pitch.append(f * jitter * (1.0 + 0.025 * math.sin(TAU * 7.0 * i / RATE)))
    glottis = lowpass(oscillator(pitch, "saw"), 1800.0)
    breath = noise(n, 1002)
    source = mix((1.0, glottis), (0.05, breath))
    f1 = ramps([(0.0, 780.0), (0.3, 720.0), (0.45, 520.0), (seconds, 480.0)], n)
    f2 = ramps([(0.0, 1250.0), (0.3, 1180.0), (0.45, 1080.0), (seconds, 1000.0)], n)
    f3 = ramps([(0.0, 2600.0), (0.25, 2500.0), (0.4, 1750.0), (seconds, 1700.0)], n)
    voice = mix((1.0, svf(source, f1, 7.0, "band")),
                (0.7, svf(source, f2, 9.0, "band")),
                (0.35, svf(source, f3, 10.0, "band")))
    # The "gh": the voice gives way to a throaty rasp at the end.
    rasp = svf(noise(n, 1003), 1400.0, 2.0, "band")
    voiced = ramps([(0.0, 0.0), (0.03, 1.0), (0.38, 1.0), (0.55, 0.35), (seconds, 0.0)], n)
    hiss = ramps([(0.0, 0.0), (0.35, 0.0), (0.5, 0.5), (seconds, 0.0)], n)
    cry = mix((1.0, times(voice, voiced)), (0.5, times(rasp, hiss)))
    return finish(saturate(cry, 1.5), MEDIUM, fade_in=0.004, fade_out=0.03)


def melody(notes, seconds):
    """Mixes (start, note name, length, shape, gain, options) entries."""
    n = count(seconds)
    layers = []
    for start, name, length, shape, gain, options in notes:
        layers.append((gain, place(tone(note(name), length, shape, **options), start, n)))
    return mix(*layers)


def success():
    """A short fanfare: a rising arpeggio landing on a held major chord."""
    lead = dict(attack=0.004, decay_time=0.05, sustain=0.7, release=0.03)
    held = dict(attack=0.006, decay_time=0.4, sustain=0.45, release=0.5, vibrato=0.004)
    notes = [
        (0.00, "G4", 0.11, "square", 0.5, lead),
        (0.11, "C5", 0.11, "square", 0.5, lead),
        (0.22, "E5", 0.11, "square", 0.5, lead),
        (0.33, "G5", 0.11, "square", 0.5, lead),
        (0.44, "E5", 0.11, "square", 0.5, lead),
        (0.55, "G5", 0.11, "square", 0.5, lead),
        (0.66, "C6", 1.45, "square", 0.45, held),
        (0.66, "G5", 1.45, "triangle", 0.5, held),
        (0.66, "E5", 1.45, "triangle", 0.5, held),
        (0.00, "C3", 0.44, "triangle", 0.7, dict(release=0.05)),
        (0.44, "G3", 0.22, "triangle", 0.7, dict(release=0.05)),
        (0.66, "C3", 1.45, "triangle", 0.8, held),
    ]
    tune = lowpass(melody(notes, 2.15), 5000.0)
    return finish(tune, 0.6, fade_out=0.05)


def fail():
    """A short lament: three falling steps and a long sagging note."""
    step = dict(attack=0.01, decay_time=0.1, sustain=0.75, release=0.05, vibrato=0.006)
    last = dict(attack=0.01, decay_time=0.3, sustain=0.6, release=0.6, vibrato=0.02, vibrato_rate=4.5)
    notes = [
        (0.00, "G4", 0.26, "saw", 0.5, step),
        (0.28, "F#4", 0.26, "saw", 0.5, step),
        (0.56, "F4", 0.26, "saw", 0.5, step),
        (0.84, "E4", 1.0, "saw", 0.5, last),
        (0.00, "G2", 0.26, "triangle", 0.6, step),
        (0.28, "F#2", 0.26, "triangle", 0.6, step),
        (0.56, "F2", 0.26, "triangle", 0.6, step),
        (0.84, "E2", 1.0, "triangle", 0.6, last),
    ]
    n = count(1.9)
    # A muted brass colour: the filter opens at each note's start ("wah").
    opening = ramps([(0.0, 700.0), (0.08, 1800.0), (0.28, 800.0), (0.36, 1800.0), (0.56, 800.0),
                     (0.64, 1800.0), (0.84, 800.0), (0.95, 1900.0), (1.84, 500.0)], n)
    tune = svf(melody(notes, 1.9), opening, 1.4, "low")
    return finish(tune, 0.6, fade_out=0.05)


def power():
    """The power is ready: a shimmer that climbs."""
    seconds = 1.1
    n = count(seconds)
    sweep = times(oscillator(glide(330.0, 1320.0, n), "triangle"),
                  [0.6 + 0.4 * math.sin(TAU * 13.0 * i / RATE) for i in range(n)])
    sparkle = dict(attack=0.003, decay_time=0.05, sustain=0.5, release=0.08)
    names = ["A4", "C#5", "E5", "A5", "C#6", "E6", "A6", "C#7"]
    arpeggio = melody([(0.06 * k, name, 0.2, "sine", 0.5, sparkle) for k, name in enumerate(names)]
                      + [(0.48, "A6", 0.6, "sine", 0.45, dict(release=0.4, vibrato=0.01, vibrato_rate=9.0)),
                         (0.48, "E6", 0.6, "sine", 0.35, dict(release=0.4, vibrato=0.01, vibrato_rate=8.0))],
                      seconds)
    glitter = times(svf(noise(n, 1401), glide(2500.0, 6000.0, n), 6.0, "band"),
                    ramps([(0.0, 0.0), (0.4, 0.5), (seconds, 0.0)], n))
    swell = ramps([(0.0, 0.2), (0.5, 1.0), (seconds, 0.0)], n)
    return finish(mix((0.5, times(sweep, swell)), (1.0, arpeggio), (0.6, glitter)), 0.55, fade_out=0.05)


def alarm():
    """A siren: two slow wails up and down, about two seconds."""
    seconds = 2.0
    n = count(seconds)
    pitch = [640.0 + 460.0 * (0.5 - 0.5 * math.cos(TAU * i / (RATE * 1.0))) for i in range(n)]
    # A hollow, horn-like tone: odd harmonics, each dropped once it would pass
    # the Nyquist frequency.
    siren = harmonics(pitch, {1: 1.0, 2: 0.12, 3: 0.4, 5: 0.18, 7: 0.08})
    return finish(siren, 0.4, fade_in=0.02, fade_out=0.08)


SOUNDS = {
    "tac": tac,
    "tic": tic,
    "jump": jump,
    "explosion": explosion,
    "shotgun": shotgun,
    "minigun": minigun,
    "flame": flame,
    "shield": shield,
    "bigjump": bigjump,
    "punch": punch,
    "shout": shout,
    "success": success,
    "fail": fail,
    "power": power,
    "alarm": alarm,
}


# ---------------------------------------------------------------- files

def wav_bytes(samples):
    pcm = [max(-32767, min(32767, int(round(v * 32767.0)))) for v in samples]
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(pcm), *pcm))
    return buf.getvalue()


def outputs():
    return {"%s/%s.wav" % (SOUND_DIR, name): wav_bytes(make()) for name, make in SOUNDS.items()}


def wav_difference(fresh, committed):
    """None when two WAV files agree: the same header and length, and every
    sample within one step (the last bit a libm may round differently)."""
    if fresh[:44] != committed[:44] or len(fresh) != len(committed):
        return "header or length differs"
    n = (len(fresh) - 44) // 2
    a = struct.unpack("<%dh" % n, fresh[44:44 + 2 * n])
    b = struct.unpack("<%dh" % n, committed[44:44 + 2 * n])
    worst = max((abs(x - y), i) for i, (x, y) in enumerate(zip(a, b)))
    if worst[0] > 1:
        return "sample %d differs by %d" % (worst[1], worst[0])
    return None


def main(argv=None):
    parser = argparse.ArgumentParser(description="Synthesise the game's sounds.")
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--out", metavar="DIR", help="write under DIR instead of the repository")
    group.add_argument("--check", action="store_true",
                       help="regenerate into a temporary directory and compare with the repository")
    args = parser.parse_args(argv)
    files = outputs()
    root = REPO_ROOT
    if args.check:
        tmp = tempfile.TemporaryDirectory()
        root = tmp.name
    elif args.out:
        root = args.out
    for rel, data in sorted(files.items()):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if not args.check:
        return 0
    problems = []
    for rel in sorted(files):
        committed = os.path.join(REPO_ROOT, rel)
        if not os.path.exists(committed):
            problems.append("missing: %s" % rel)
            continue
        with open(os.path.join(root, rel), "rb") as f:
            fresh = f.read()
        with open(committed, "rb") as f:
            difference = wav_difference(fresh, f.read())
        if difference:
            problems.append("differs: %s (%s)" % (rel, difference))
    tmp.cleanup()
    for line in problems:
        print(line)
    if problems:
        print("%d sound(s) differ; rerun %s" % (len(problems), sys.argv[0]))
        return 1
    print("all %d sounds match" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
