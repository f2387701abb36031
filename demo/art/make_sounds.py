#!/usr/bin/env python3
"""Synthesises the demo's sound set: short effects written as canonical
44-byte-header PCM waves (11025 Hz, 8-bit, mono) into ../DATA1/<id>.wav.
Deterministic: the noise comes from a fixed linear congruential generator.
Usage: make_sounds.py [output directory]"""
import math
import os
import struct
import sys

RATE = 11025
here = os.path.dirname(os.path.abspath(__file__))
out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "DATA1")

_seed = 12345


def noise():
    global _seed
    _seed = (_seed * 1103515245 + 12345) & 0x7FFFFFFF
    return (_seed >> 8) / float(1 << 22) - 1.0


def samples(seconds, f):
    n = int(RATE * seconds)
    return [f(i / RATE, i / max(1, n - 1)) for i in range(n)]


def tone(freq, t):
    return math.sin(2 * math.pi * freq * t)


def write(sound_id, values, volume=0.8):
    data = bytes(max(0, min(255, int(128 + 127 * volume * v))) for v in values)
    header = (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
              struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8) + b"data" + struct.pack("<I", len(data)))
    with open(os.path.join(out_dir, "%d.wav" % sound_id), "wb") as f:
        f.write(header + data)


def decay(p, speed):
    return math.exp(-speed * p)


# 1 INVALID: a low buzz.
write(1, samples(0.25, lambda t, p: (1 if tone(110, t) > 0 else -1) * 0.5 * decay(p, 2)))
# 2 STEP: a soft scuff of noise.
write(2, samples(0.06, lambda t, p: noise() * decay(p, 6)), 0.5)
# 3 bump: a dull thud.
write(3, samples(0.15, lambda t, p: tone(70 - 30 * p, t) * decay(p, 5)))
# 4, 6 misses: a swish of falling noise.
write(4, samples(0.2, lambda t, p: noise() * math.sin(math.pi * p) * 0.7))
write(6, samples(0.2, lambda t, p: noise() * math.sin(math.pi * p) * 0.5))
# 5, 7 hits: a thump with a crack.
write(5, samples(0.18, lambda t, p: (tone(140, t) * 0.7 + noise() * 0.3) * decay(p, 6)))
write(7, samples(0.18, lambda t, p: (tone(100, t) * 0.7 + noise() * 0.3) * decay(p, 6)))
# 8 BLIP: a short rising beep.
write(8, samples(0.1, lambda t, p: tone(660 + 440 * p, t) * decay(p, 2)), 0.5)
# 10 ranged miss: a bow twang; 11 ranged hit: the twang and a thock.
write(10, samples(0.3, lambda t, p: tone(220 * (1 + 0.02 * math.sin(60 * t)), t) * decay(p, 5)))
write(11, samples(0.35, lambda t, p: tone(220, t) * decay(p, 5) + (noise() * decay(p - 0.7, 20) if p > 0.7 else 0)))
# 20 the slime's death: a falling, bubbling squelch.
write(20, samples(0.7, lambda t, p: tone(300 - 240 * p + 30 * math.sin(90 * t), t) * decay(p, 2) * 0.8))
# 21 the brook at the cottage: two seconds of burbling water, looped by the game.
write(21, samples(2.0, lambda t, p: 0.35 * noise() * (0.6 + 0.4 * math.sin(2 * math.pi * 3 * t) *
                                                      math.sin(2 * math.pi * 0.5 * t))), 0.5)
# 22 the standing stone's spell: a bright chime.
write(22, samples(0.8, lambda t, p: (tone(880, t) + 0.5 * tone(1320, t) + 0.25 * tone(1760, t)) / 1.75 * decay(p, 3)))
