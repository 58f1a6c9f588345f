#!/usr/bin/env python3
"""Reads the count-in click files the module writes with Python's own WAV reader.

Runs gigbolt_tests' ClickWavPeer tests with GIGBOLT_CLICK_DIR set to a fresh folder; they write the
clicks for 120 BPM x 4 beats and 60 BPM x 8 beats there and leave a count-in playing when the program
ends. Every expected value here is computed from the click's definition, not taken from our code.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from programs import Programs, parse_arguments  # noqa: E402

RATE = 48000
CLICK = 480


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def expected_sample(frequency, amplitude, j):
    t = j / RATE
    v = f32(math.sin(2 * math.pi * frequency * t) * amplitude * math.exp(-700 * t))
    v = min(1.0, max(-1.0, v))
    return round(f32(v * 32767))  # single-precision product; round() ties to even


def spacing(tempo):
    return math.floor(60 / tempo * RATE + 0.5)


def sign_changes(samples):
    nonzero = [s for s in samples if s != 0]
    return sum(1 for a, b in zip(nonzero, nonzero[1:]) if (a < 0) != (b < 0))


def check_file(path, tempo, beats, failures):
    name = os.path.basename(path)
    with open(path, "rb") as f:
        raw = f.read()
    # Byte layout: the wave module does not insist on a 44-byte header, so check it directly.
    riff, riff_size, wave_tag, fmt, fmt_size, pcm, channels, rate, byte_rate, align, bits, data, data_size = \
        struct.unpack("<4sI4s4sIHHIIHH4sI", raw[:44])
    every = spacing(tempo)
    frames_expected = beats * every + CLICK
    header = (riff, wave_tag, fmt, fmt_size, pcm, channels, rate, byte_rate, align, bits, data)
    if header != (b"RIFF", b"WAVE", b"fmt ", 16, 1, 2, 48000, 192000, 4, 16, b"data"):
        failures.append(f"{name}: header {header}")
    if data_size != frames_expected * 4 or riff_size != data_size + 36 or len(raw) != 44 + data_size:
        failures.append(f"{name}: sizes riff={riff_size} data={data_size} file={len(raw)}")

    with wave.open(path, "rb") as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (2, 2, RATE):
            failures.append(f"{name}: format {w.getparams()}")
        if w.getnframes() != frames_expected:
            failures.append(f"{name}: {w.getnframes()} frames, expected {frames_expected}")
        pcm_bytes = w.readframes(w.getnframes())
    values = struct.unpack(f"<{len(pcm_bytes) // 2}h", pcm_bytes)
    left, right = values[0::2], values[1::2]
    if left != right:
        failures.append(f"{name}: channels differ")

    expected = [0] * frames_expected
    for beat in range(beats):
        accent = beat in (0, 4)
        frequency, amplitude = (1600.0, 0.8) if accent else (1000.0, 0.55)
        for j in range(CLICK):
            expected[beat * every + j] = expected_sample(frequency, amplitude, j)

    starts = [i for i in range(1, len(left)) if left[i - 1] == 0 and left[i] != 0 and
              all(v == 0 for v in left[max(0, i - 50):i])]
    if [s - 1 for s in starts] != [b * every for b in range(beats)]:
        failures.append(f"{name}: clicks start at {[s - 1 for s in starts]}")

    for beat in range(beats):
        click = left[beat * every:beat * every + CLICK]
        # 10 ms of 1600 Hz holds 16 periods (about 32 sign changes), of 1000 Hz 10 (about 20).
        changes = sign_changes(click)
        want = 32 if beat in (0, 4) else 20
        if abs(changes - want) > 1:
            failures.append(f"{name}: beat {beat + 1} has {changes} sign changes, expected about {want}")
        if click[0] != 0:
            failures.append(f"{name}: beat {beat + 1} does not start at 0")

    # Samples: the single-precision step may round differently in another maths library by one unit,
    # so allow that; anything more is a wrong formula.
    mismatched = [(i, left[i], expected[i]) for i in range(len(expected)) if abs(left[i] - expected[i]) > 1]
    if mismatched:
        failures.append(f"{name}: {len(mismatched)} samples differ, first {mismatched[:3]}")
    exact = sum(1 for i in range(len(expected)) if left[i] == expected[i])
    if exact < len(expected) - 8:
        failures.append(f"{name}: only {exact} of {len(expected)} samples exact")
    for frame in (1, 2, 3, 10, 100, 479):
        if left[frame] != expected[frame]:
            failures.append(f"{name}: frame {frame} is {left[frame]}, expected {expected[frame]}")


def main():
    programs = Programs(parse_arguments())
    if programs.not_built(programs.tests):
        return 77

    with tempfile.TemporaryDirectory(prefix="gigbolt-click-") as folder:
        env = dict(os.environ, GIGBOLT_CLICK_DIR=programs.host_path(os.path.abspath(folder)))
        run = subprocess.run(programs.prefix + [programs.tests, "--gtest_filter=ClickWavPeer.*"], env=env,
                             capture_output=True, text=True, timeout=300)
        if run.returncode != 0 or "[  SKIPPED ]" in run.stdout:
            print(run.stdout, run.stderr)
            print("the module's side failed or was skipped")
            return 1

        failures = []
        written = dict(line.split() for line in open(os.path.join(folder, "written.txt")))
        for name, tempo, beats in (("click-120-4.wav", 120.0, 4), ("click-60-8.wav", 60.0, 8)):
            if not written.get(name, "").startswith("GBT"):
                failures.append(f"{name} was written as {written.get(name)!r}, not a GBT temporary file")
            check_file(os.path.join(folder, name), tempo, beats, failures)

        # The click's owner went with a count-in playing: that must have removed its file.
        first, second = open(os.path.join(folder, "teardown.txt")).read().split()
        if not (first.startswith("GBT") and second.startswith("GBT") and first != second):
            failures.append(f"count-in files were {first!r} and {second!r}")
        left_behind = [n for n in os.listdir(folder) if n.startswith("GBT")]
        if left_behind:
            failures.append(f"left behind after the program ended: {left_behind}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
