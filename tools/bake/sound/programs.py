"""The outside programs the sounds are made with, run from argument lists, never through a shell."""
import subprocess

import numpy

from job import BakeError

RATE = 44100


def run(file, arguments):
    """Runs one program; a failure is a BakeError naming the recipe and what the program said."""
    try:
        done = subprocess.run(arguments, capture_output=True, text=True, timeout=300)
    except FileNotFoundError:
        raise BakeError(f"{file}: {arguments[0]} is not installed") from None
    except subprocess.TimeoutExpired:
        raise BakeError(f"{file}: {arguments[0]} ran for over 5 minutes") from None
    if done.returncode != 0:
        said = (done.stderr or done.stdout).strip().splitlines()
        raise BakeError(f"{file}: {arguments[0]} failed: {said[-1] if said else f'exit {done.returncode}'}")
    return done


def read_float(path, channels):
    """A raw file of 32-bit floats as a (frames, channels) array."""
    return numpy.fromfile(path, dtype="<f4").reshape(-1, channels).astype(numpy.float64)


def write_float(path, samples):
    numpy.ascontiguousarray(samples, dtype="<f4").tofile(path)


def sox_to_float(file, source, out, channels, effects=(), source_format=()):
    """Any file sox reads, resampled to RATE and `channels`, through `effects`, read back as an array."""
    run(file, ["sox", "-R", *source_format, str(source), "-r", str(RATE), "-c", str(channels), "-t", "f32", str(out),
               *effects])
    return read_float(out, channels)


def synth(file, scratch, seconds, wave, pitch, effects, name):
    out = scratch / f"{name}.f32"
    arguments = ["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-t", "f32", str(out), "synth", f"{seconds:.6f}", wave]
    if pitch:
        arguments.append(pitch)
    run(file, arguments + list(effects))
    return read_float(out, 1)[:, 0]


def filter_float(file, scratch, samples, effects, name):
    """Runs sox effects over an array, keeping its length."""
    if not effects:
        return samples
    channels = samples.shape[1]
    source, out = scratch / f"{name}-in.f32", scratch / f"{name}-out.f32"
    write_float(source, samples)
    raw = ["-t", "f32", "-r", str(RATE), "-c", str(channels)]
    result = sox_to_float(file, source, out, channels, effects, raw)
    frames = samples.shape[0]
    if result.shape[0] < frames:
        result = numpy.vstack([result, numpy.zeros((frames - result.shape[0], channels))])
    return result[:frames]


def speak(file, scratch, text, voice, name):
    out = scratch / f"{name}.wav"
    run(file, ["flite", "-voice", voice, "-t", text, "-o", str(out)])
    return out


def render_midi(file, scratch, midi, soundfont, gain):
    out = scratch / "score.wav"
    run(file, ["fluidsynth", "-n", "-i", "-q", "-g", f"{gain:.3f}", "-r", str(RATE), "-T", "wav", "-F", str(out),
               str(soundfont), str(midi)])
    return out


def encode_ogg(file, scratch, samples, target, quality=5):
    """Writes the array as 16-bit WAV (with dither), then as Ogg Vorbis at `target`."""
    raw = scratch / "final.f32"
    wav = scratch / "final.wav"
    write_float(raw, samples)
    run(file, ["sox", "-R", "-t", "f32", "-r", str(RATE), "-c", str(samples.shape[1]), str(raw), "-b", "16", str(wav)])
    target.parent.mkdir(parents=True, exist_ok=True)
    run(file, ["oggenc", "--quiet", "--serial", "1", "-q", str(quality), "-o", str(target), str(wav)])
    return sox_to_float(file, target, scratch / "check.f32", samples.shape[1])
