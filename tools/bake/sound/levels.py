"""Loudness matching, peak limiting and loop joins, over (frames, channels) arrays of floats."""
import numpy

from job import BakeError

BLOCK = 441  # 10 ms at 44.1 kHz


def db(value):
    return 10 ** (value / 20)


def gated_rms(samples):
    """The RMS of the parts that sound: 10 ms blocks within 30 dB of the loudest, so that tails and gaps do not
    make a short effect read quieter than it is heard."""
    frames = samples.shape[0] // BLOCK * BLOCK
    if frames == 0:
        return float(numpy.sqrt(numpy.mean(samples**2)))
    blocks = numpy.mean(samples[:frames].reshape(-1, BLOCK, samples.shape[1]) ** 2, axis=(1, 2))
    loud = blocks[blocks >= blocks.max() * db(-30) ** 2]
    return float(numpy.sqrt(loud.mean()))


def limit(samples, ceiling):
    """A look-ahead peak limiter: no sample exceeds `ceiling`, and the gain moves smoothly. Each 10 ms block gets
    the gain its peak needs; every block boundary takes the lower gain of its two blocks, and the gain slides
    linearly between boundaries, so inside a block it never rises above what that block needs."""
    frames = samples.shape[0]
    count = -(-frames // BLOCK)
    padded = numpy.zeros((count * BLOCK, samples.shape[1]))
    padded[:frames] = samples
    peaks = numpy.abs(padded).reshape(count, -1).max(axis=1)
    need = numpy.minimum(1.0, ceiling / numpy.maximum(peaks, 1e-12))
    # Release: the gain recovers over about 80 ms rather than jumping back.
    for index in range(1, count):
        need[index] = min(need[index], need[index - 1] + (1 - need[index - 1]) * 0.12)
    edges = numpy.minimum(numpy.concatenate([[need[0]], need]), numpy.concatenate([need, [need[-1]]]))
    gain = numpy.interp(numpy.arange(count * BLOCK), numpy.arange(count + 1) * BLOCK, edges)
    return numpy.clip(samples * gain[:frames, None], -ceiling, ceiling)


def normalise(samples, rms_db, peak_db, file):
    """Scales to the target RMS, then limits the peaks to the ceiling."""
    level = gated_rms(samples)
    if level < db(-90):
        raise BakeError(f"{file}: the sound is silent")
    return limit(samples * (db(rms_db) / level), db(peak_db))


def join_loop(samples, frames, fade):
    """Folds the `fade` frames rendered after the loop's end onto its start with an equal-power crossfade, so that
    the last frame leads into the first without a click."""
    head = samples[:frames].copy()
    if fade > 0:
        t = numpy.linspace(0, 1, fade)[:, None]
        head[:fade] = head[:fade] * numpy.sin(t * numpy.pi / 2) + samples[frames : frames + fade] * numpy.cos(
            t * numpy.pi / 2
        )
    return head


def envelope(frames, rate, attack, hold, decay, sustain, release, curve):
    """Attack rises linearly, decay and release fall along a power curve (curve 1 is linear, higher is snappier)."""
    t = numpy.arange(frames) / rate
    level = numpy.full(frames, float(sustain))
    level[t < attack + hold + decay] = 0
    rise = t < attack
    level[rise] = t[rise] / attack if attack > 0 else 1
    held = (t >= attack) & (t < attack + hold)
    level[held] = 1
    falling = (t >= attack + hold) & (t < attack + hold + decay)
    if decay > 0:
        x = (t[falling] - attack - hold) / decay
        level[falling] = sustain + (1 - sustain) * (1 - x) ** curve
    if release > 0:
        start = max(frames / rate - release, 0)
        tail = t >= start
        x = (t[tail] - start) / release
        level[tail] *= (1 - x) ** curve
    return level


def check_encoded(file, decoded):
    """The encoder may lift peaks a little; a baked sound must still never reach full scale."""
    peak = float(numpy.abs(decoded).max())
    if peak >= 0.999:
        raise BakeError(f"{file}: clips after encoding (peak {peak:.3f}); lower its loudness peak")


def pad_to(samples, frames):
    """Silence appended up to `frames`."""
    missing = frames - samples.shape[0]
    if missing <= 0:
        return samples
    return numpy.vstack([samples, numpy.zeros((missing, samples.shape[1]))])
