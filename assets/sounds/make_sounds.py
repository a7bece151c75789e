#!/usr/bin/env python3
"""Writes the counter's four beeps as small 16-bit mono WAV files.

Soft sine tones with a quick attack and an exponential fade, so they sound
like a till rather than an alarm. Run it again to change them:
    python3 assets/sounds/make_sounds.py
"""
import math
import struct
import wave
from pathlib import Path

RATE = 22050


def tone(freq, length, volume=0.5, decay=18.0):
    samples = []
    n = int(RATE * length)
    attack = int(RATE * 0.004)
    for i in range(n):
        t = i / RATE
        env = math.exp(-decay * t)
        if i < attack:
            env *= i / attack
        # A touch of the octave makes the beep rounder.
        value = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)
        samples.append(volume * env * value / 1.25)
    # Fade the last few milliseconds so the cut does not click.
    tail = int(RATE * 0.006)
    for i in range(min(tail, n)):
        samples[n - 1 - i] *= i / tail
    return samples


def silence(length):
    return [0.0] * int(RATE * length)


def write(path, samples):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(
            struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def main():
    here = Path(__file__).resolve().parent
    # A product went into the cart: one short, bright blip.
    write(here / "beep_add.wav", tone(1318.5, 0.09, decay=30))
    # The cart was put aside: two falling notes.
    write(here / "beep_hold.wav",
          tone(987.8, 0.08, decay=28) + silence(0.02) + tone(659.3, 0.12, decay=22))
    # A held cart came back: two rising notes.
    write(here / "beep_resume.wav",
          tone(659.3, 0.08, decay=28) + silence(0.02) + tone(987.8, 0.12, decay=22))
    # A sale is done: a quick major arpeggio.
    write(here / "beep_success.wav",
          tone(1046.5, 0.07, decay=26) + tone(1318.5, 0.07, decay=26)
          + tone(1568.0, 0.22, decay=12))


if __name__ == "__main__":
    main()
