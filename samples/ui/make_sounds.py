#!/usr/bin/env python3
"""Writes the sample's two sounds: a short click and a rising three-note chime (mono 16-bit WAV)."""
import math
import struct
import wave
from pathlib import Path


def tone(path, freqs, seconds, volume=0.4, rate=22050):
    n = int(rate * seconds)
    frames = bytearray()
    for i in range(n):
        envelope = min(1, i / 200) * (1 - i / n) ** 2
        f = freqs[min(len(freqs) - 1, int(len(freqs) * i / n))]
        frames += struct.pack('<h', int(volume * envelope * math.sin(2 * math.pi * f * i / rate) * 32767))
    with wave.open(str(path), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


here = Path(__file__).resolve().parent / 'sounds'
here.mkdir(exist_ok=True)
tone(here / 'click.wav', [1200], 0.06)
tone(here / 'whoosh_open.wav', [440, 660, 880], 0.25, 0.3)
