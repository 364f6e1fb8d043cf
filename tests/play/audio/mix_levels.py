"""Judges a recording of the game's mix: nothing clips and the levels are matched.

Usage: mix_levels.py FILE.wav [FILE.wav ...]; exits 1 with the reason when a recording fails. The level of each
0.4 s stretch is its RMS; a sound that jumps out of the mix, or a stretch where the mix drops away, shows against
the median of the whole recording.
"""
import sys
import wave

import numpy as np

WINDOW_S = 0.4
PEAK_CEILING_DBFS = -1.0  # the loudest sample
FULL_SCALE = 0.99  # a sample this close to full scale is a clipped one
LOUDEST_ABOVE_MEDIAN_DB = 8.0  # no stretch jumps out further than this
QUIETEST_BELOW_MEDIAN_DB = 15.0  # and none of the mix drops away further (a page change's short gap aside)
QUIET_SHARE = 0.02


def db(level):
    return 20 * np.log10(np.maximum(level, 1e-9))


def judge(path):
    with wave.open(path) as recording:
        rate = recording.getframerate()
        frames = np.frombuffer(recording.readframes(recording.getnframes()), dtype=np.int16)
        frames = frames.astype(np.float32).reshape(-1, recording.getnchannels()) / 32768
    if len(frames) < rate * 10:
        return [f"only {len(frames) / rate:.1f} s recorded"]
    size = int(WINDOW_S * rate)
    count = len(frames) // size
    levels = db(np.sqrt((frames[: count * size] ** 2).mean(axis=1).reshape(count, size).mean(axis=1)))
    median = float(np.median(levels))
    peak = float(np.abs(frames).max())
    loudest = int(np.argmax(levels))
    quiet = float((levels < median - QUIETEST_BELOW_MEDIAN_DB).mean())
    print(f"{path}: {len(frames) / rate:.0f} s, median {median:.1f} dBFS, 5th to 95th percentile "
          f"{np.percentile(levels, 5):.1f} to {np.percentile(levels, 95):.1f}, loudest {levels[loudest]:.1f} at "
          f"{loudest * WINDOW_S:.1f} s, peak {db(peak):.2f} dBFS, {quiet:.1%} of it far below the median")
    faults = []
    clipped = int((np.abs(frames) >= FULL_SCALE).any(axis=1).sum())
    if clipped:
        faults.append(f"{clipped} frames at full scale")
    if db(peak) > PEAK_CEILING_DBFS:
        faults.append(f"peak {db(peak):.2f} dBFS above {PEAK_CEILING_DBFS}")
    if levels[loudest] > median + LOUDEST_ABOVE_MEDIAN_DB:
        faults.append(f"{levels[loudest] - median:.1f} dB above the mix at {loudest * WINDOW_S:.1f} s")
    if quiet > QUIET_SHARE:
        faults.append(f"{quiet:.1%} of the recording more than {QUIETEST_BELOW_MEDIAN_DB} dB under the mix")
    return faults


def main():
    failed = False
    for path in sys.argv[1:]:
        for fault in judge(path):
            print(f"{path}: {fault}", file=sys.stderr)
            failed = True
    return 1 if failed or len(sys.argv) < 2 else 0


if __name__ == "__main__":
    sys.exit(main())
