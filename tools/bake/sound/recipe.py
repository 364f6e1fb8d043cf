"""Sound recipes (.sound.json): layers of synthesised tones, noises and spoken words, each shaped by an envelope and
sox effects, mixed, given master effects, and brought to a matched loudness. docs/sounds.md describes the format."""
import re
import tempfile
from pathlib import Path

import numpy

from sound import levels, programs
from sound.fields import load_json
from sound.notes import frequency

WAVES = {"sine", "square", "triangle", "sawtooth", "trapezium", "exp", "noise", "whitenoise", "pinknoise",
         "brownnoise", "pluck"}
NOISES = {"noise", "whitenoise", "pinknoise", "brownnoise"}
VOICES = {"slt", "kal", "kal16", "awb", "rms"}
EFFECTS = {"lowpass", "highpass", "bandpass", "bandreject", "equalizer", "bass", "treble", "reverb", "echo", "echos",
           "overdrive", "tremolo", "chorus", "flanger", "phaser", "compand", "pitch", "tempo", "speed", "gain",
           "contrast", "vol", "dcshift", "reverse"}
ARGUMENT = re.compile(r"^[-+0-9a-z.,:%]{1,32}$")

# What each kind of sound is brought to: RMS of its sounding part, and the peak ceiling, in dBFS.
KINDS = {
    "effect": {"rms": -15.0, "peak": -1.0},
    "voice": {"rms": -15.0, "peak": -1.0},
    "loop": {"rms": -19.0, "peak": -3.0},
}
# Spoken lines are trimmed of silence, cleaned, evened out and given presence so that they cut through engine and music.
VOICE_CHAIN = ["silence", "1", "0.005", "-45d", "reverse", "silence", "1", "0.005", "-45d", "reverse",
               "highpass", "110", "lowpass", "7200", "equalizer", "2800", "1.0q", "5", "equalizer", "250", "1.0q", "-3",
               "compand", "0.005,0.12", "6:-54,-90,-36,-36,-24,-18,-12,-10,0,-6", "-2", "-60", "0.01"]


def effect_arguments(fields, key):
    """A list of effects, each [name, argument...], checked against what sox offers and made into arguments."""
    arguments = []
    for index, effect in enumerate(fields.items(key, [])):
        where = f"{key}[{index}]"
        if not isinstance(effect, list) or not effect or not isinstance(effect[0], str):
            fields.fail(where, 'want ["name", argument...]')
        if effect[0] not in EFFECTS:
            fields.fail(where, f"unknown effect '{effect[0]}' (have: {', '.join(sorted(EFFECTS))})")
        arguments.append(effect[0])
        for value in effect[1:]:
            text = str(value).lower() if not isinstance(value, bool) else ""
            if not ARGUMENT.match(text):
                fields.fail(where, f"bad argument {value!r}")
            arguments.append(text)
    return arguments


def pitch_argument(layer, wave):
    """sox's frequency argument: one pitch, or [from, to] for a sweep (exponential unless "sweep" is "linear")."""
    raw = layer.raw("pitch", None)
    sweep = layer.text("sweep", "exponential", {"exponential", "linear"})
    if raw is None:
        if wave not in NOISES:
            layer.fail("pitch", "missing (only noises go without)")
        return ""
    values = raw if isinstance(raw, list) else [raw]
    if not 1 <= len(values) <= 2:
        layer.fail("pitch", "want a pitch or [from, to]")
    try:
        hz = [frequency(value) for value in values]
    except ValueError as error:
        layer.fail("pitch", str(error))
    if len(hz) == 1:
        return f"{hz[0]:.3f}"
    return f"{hz[0]:.3f}{'-' if sweep == 'linear' else ':'}{hz[1]:.3f}"


def render_layer(file, scratch, layer, index, available):
    """One layer as (first frame, mono array). A synthesised layer without a length lasts `available` seconds."""
    rate = programs.RATE
    start = layer.number("start", 0, 0)
    gain = levels.db(layer.number("gain", 0, -60, 12))
    effects = effect_arguments(layer, "effects")
    envelope = layer.sub("envelope", None)
    if layer.has("say"):
        text = layer.text("say")
        if not text.strip():
            layer.fail("say", "nothing to say")
        voice = layer.text("voice", "slt", VOICES)
        tempo = layer.number("tempo", 1.0, 0.5, 2.0)
        shift = layer.number("shift", 0, -12, 12)
        spoken = programs.speak(file, scratch, text, voice, f"layer{index}")
        chain = ["tempo", "-s", f"{tempo:.3f}"] + (["pitch", f"{shift * 100:.0f}"] if shift else []) + VOICE_CHAIN
        sound = programs.sox_to_float(file, spoken, scratch / f"layer{index}.f32", 1, chain + effects)[:, 0]
        length = layer.number("length", sound.shape[0] / rate, 0.001)
    else:
        wave = layer.text("wave", choices=WAVES)
        pitch = pitch_argument(layer, wave)
        if available is None and not layer.has("length"):
            layer.fail("length", "missing: give the layer or the recipe a length")
        length = layer.number("length", (available or 0) - start, 0.001)
        sound = programs.synth(file, scratch, length, wave, pitch, effects, f"layer{index}")
    sound = sound[: int(round(length * rate))]
    if envelope is not None:
        shape = levels.envelope(
            sound.shape[0], rate,
            attack=envelope.number("attack", 0.002, 0), hold=envelope.number("hold", 0, 0),
            decay=envelope.number("decay", 0, 0), sustain=envelope.number("sustain", 1, 0, 1),
            release=envelope.number("release", 0.01, 0), curve=envelope.number("curve", 2, 0.25, 8))
        envelope.done()
        sound = sound * shape
    layer.done()
    return int(round(start * rate)), sound * gain


def bake(source, file, out):
    recipe = load_json(file)
    kind = recipe.text("kind", "effect", set(KINDS))
    loop = recipe.flag("loop", kind == "loop")
    channels = int(recipe.number("channels", 1, 1, 2))
    length = recipe.number("length", None, 0.01, 60)
    layers = recipe.objects("layers")
    if not layers:
        recipe.fail("layers", "a recipe needs at least one layer")
    if loop and length is None:
        recipe.fail("length", "a loop needs a length")
    rate = programs.RATE
    # A loop renders a little past its end; that overhang is folded onto its start.
    fade = int(min(0.25, length * 0.15) * rate) if loop else 0
    available = length + fade / rate if length is not None else None
    with tempfile.TemporaryDirectory(prefix="sound-") as folder:
        scratch = Path(folder)
        placed = [render_layer(file, scratch, layer, index, available) for index, layer in enumerate(layers)]
        if length is not None:
            total = int(round(length * rate)) + fade
        else:
            total = max(begin + sound.shape[0] for begin, sound in placed) + int(0.05 * rate)
        mix = numpy.zeros(total)
        for begin, sound in placed:
            end = min(total, begin + sound.shape[0])
            if end > begin:
                mix[begin:end] += sound[: end - begin]
        mix = mix[:, None].repeat(channels, axis=1)
        mix = programs.filter_float(file, scratch, mix, effect_arguments(recipe, "effects"), "master")
        target = loudness_target(recipe, KINDS[kind])
        recipe.done()
        if loop:
            mix = levels.join_loop(mix, total - fade, fade)
        mix = levels.normalise(mix, target["rms"], target["peak"], file)
        name = file.relative_to(source).as_posix().removesuffix(".sound.json") + ".ogg"
        levels.check_encoded(file, programs.encode_ogg(file, scratch, mix, out / name))


def loudness_target(fields, defaults):
    """The kind's loudness, or the recipe's own "loudness": {"rms": dBFS, "peak": dBFS}."""
    target = dict(defaults)
    loudness = fields.sub("loudness", None)
    if loudness is not None:
        target["rms"] = loudness.number("rms", target["rms"], -40, -6)
        target["peak"] = loudness.number("peak", target["peak"], -12, -0.5)
        loudness.done()
    return target
