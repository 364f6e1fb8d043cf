"""Scores (.score.json): parts of note patterns arranged bar by bar, rendered with a General MIDI sound font into a
seamless loop at a matched loudness. docs/sounds.md describes the format."""
import re
import tempfile
from pathlib import Path

from sound import levels, midi, programs
from sound.fields import load_json
from sound.notes import midi_note
from sound.recipe import loudness_target

SOUNDFONT = Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")
MINIMUM_SECONDS = 45.0
TAIL_SECONDS = 4.0
DEFAULT_LOUDNESS = {"rms": -17.0, "peak": -1.0}
DRUMS = {"kick": 36, "kick2": 35, "snare": 38, "rimshot": 37, "clap": 39, "snare2": 40, "hat": 42, "pedalhat": 44,
         "openhat": 46, "lowtom": 45, "midtom": 47, "hightom": 50, "crash": 49, "ride": 51, "china": 52,
         "tambourine": 54, "cowbell": 56, "splash": 55, "shaker": 70, "clave": 75, "woodblock": 76}
INSTRUMENTS = {"piano": 0, "bright piano": 1, "electric piano": 4, "clav": 7, "vibraphone": 11, "marimba": 12,
               "organ": 16, "rock organ": 18, "nylon guitar": 24, "clean guitar": 27, "muted guitar": 28,
               "overdrive guitar": 29, "distortion guitar": 30, "bass": 33, "pick bass": 34, "slap bass": 36,
               "synth bass": 38, "synth bass 2": 39, "strings": 48, "synth strings": 50, "choir": 52,
               "trumpet": 56, "brass": 61, "synth brass": 62, "sax": 65, "flute": 73, "square lead": 80,
               "saw lead": 81, "calliope": 82, "chiff lead": 83, "charang": 84, "fifths lead": 86, "bass lead": 87,
               "pad": 88, "warm pad": 89, "polysynth": 90, "halo pad": 94, "sweep pad": 95, "steel drums": 114}
REPEAT = re.compile(r"^(.+?)\*(\d+)$")


def read_pitches(fields, where, value, drums):
    """A pitch: a MIDI number, a note name, a drum name on the drum part, or a list of them for a chord."""
    values = value if isinstance(value, list) else [value]
    notes = []
    for item in values:
        if isinstance(item, bool):
            fields.fail(where, "want a note")
        if isinstance(item, int) and 0 <= item <= 127:
            notes.append(item)
        elif isinstance(item, str) and drums and item in DRUMS:
            notes.append(DRUMS[item])
        elif isinstance(item, str):
            try:
                notes.append(midi_note(item))
            except ValueError as error:
                hint = f" (drums: {', '.join(sorted(DRUMS))})" if drums else ""
                fields.fail(where, f"{error}{hint}")
        else:
            fields.fail(where, f"cannot read note {item!r}")
    return notes


def read_pattern(fields, drums, meter):
    """A pattern is {"bars": n, "notes": [[beat, pitch, length, velocity?], ...]} with beats from its start."""
    bars = int(fields.number("bars", 1, 1, 64))
    notes = []
    for index, raw in enumerate(fields.items("notes")):
        where = f"notes[{index}]"
        if not isinstance(raw, list) or not 3 <= len(raw) <= 4:
            fields.fail(where, "want [beat, pitch, length] or [beat, pitch, length, velocity]")
        beat, pitch, length = raw[:3]
        velocity = raw[3] if len(raw) == 4 else 96
        for name, value, low, high in (("beat", beat, 0, bars * meter - 1e-9), ("length", length, 1e-3, 64),
                                       ("velocity", velocity, 1, 127)):
            if isinstance(value, bool) or not isinstance(value, (int, float)) or not low <= value <= high:
                fields.fail(where, f"{name} {value!r} is outside {low:g}..{high:g}")
        for note in read_pitches(fields, where, pitch, drums):
            notes.append((float(beat), float(length), note, int(velocity)))
    fields.done()
    return bars, notes


def read_part(part, meter, channel):
    name = part.text("name")
    instrument = part.raw("instrument")
    drums = instrument == "drums"
    if drums:
        program, channel = 0, 9
    elif isinstance(instrument, str) and instrument in INSTRUMENTS:
        program = INSTRUMENTS[instrument]
    elif isinstance(instrument, int) and not isinstance(instrument, bool) and 0 <= instrument <= 127:
        program = instrument
    else:
        part.fail("instrument", f"want \"drums\", a program 0..127 or one of: {', '.join(sorted(INSTRUMENTS))}")
    volume = part.number("volume", 0.8, 0, 1)
    pan = part.number("pan", 0, -1, 1)
    patterns_fields = part.sub("patterns")
    patterns = {}
    for key in list(patterns_fields.data):
        patterns[key] = read_pattern(patterns_fields.sub(key), drums, meter)
    patterns_fields.done()
    notes = []
    bar = 0
    for index, step in enumerate(part.items("sequence")):
        where = f"sequence[{index}]"
        transpose, repeat = 0, 1
        if isinstance(step, dict):
            step_fields = part.child(step, where)
            key = step_fields.text("pattern")
            transpose = int(step_fields.number("transpose", 0, -24, 24))
            repeat = int(step_fields.number("repeat", 1, 1, 64))
            step_fields.done()
        elif isinstance(step, str):
            match = REPEAT.match(step)
            key, repeat = (match.group(1), int(match.group(2))) if match else (step, 1)
        else:
            part.fail(where, 'want "pattern", "pattern*N" or {"pattern": ..., "transpose": ..., "repeat": ...}')
        if key == "rest":
            bar += repeat
            continue
        if key not in patterns:
            part.fail(where, f"no pattern '{key}' (have: {', '.join(sorted(patterns)) or 'none'})")
        bars, pattern = patterns[key]
        for _ in range(repeat):
            for beat, length, note, velocity in pattern:
                shifted = note if drums else note + transpose
                if not 0 <= shifted <= 127:
                    part.fail(where, "transposed out of range")
                notes.append((bar * meter + beat, length, shifted, velocity))
            bar += bars
    part.done()
    return name, bar, {"channel": channel, "program": program, "volume": round(volume * 127),
                       "pan": round((pan + 1) * 63.5), "notes": notes}


def bake(source, file, out):
    score = load_json(file)
    tempo = score.number("tempo", low=40, high=240)
    meter = int(score.number("meter", 4, 2, 12))
    parts = []
    channels = iter(channel for channel in range(16) if channel != 9)
    for part in score.objects("parts"):
        name, bars, rendered = read_part(part, meter, next(channels, 15))
        parts.append((name, bars, rendered))
    if not parts:
        score.fail("parts", "a score needs at least one part")
    bars = int(score.number("bars", max(bars for _, bars, _ in parts), 1, 1000))
    for name, part_bars, _ in parts:
        if part_bars != bars:
            score.fail("parts", f"part '{name}' lasts {part_bars} bars but the score {bars}: loops must line up")
    beats = bars * meter
    seconds = beats * 60 / tempo
    if seconds < MINIMUM_SECONDS:
        score.fail("bars", f"the loop lasts {seconds:.1f} s; a tune needs at least {MINIMUM_SECONDS:.0f} s")
    gain = score.number("gain", 0.5, 0.05, 2)
    target = loudness_target(score, DEFAULT_LOUDNESS)
    score.done()

    # The loop is played twice and the second pass kept: its start then carries the notes and reverb that ring on
    # from the end, exactly as when it repeats in the game.
    twice = []
    for _, _, part in parts:
        notes = part["notes"] + [(beat + beats, length, note, vel) for beat, length, note, vel in part["notes"]]
        twice.append(dict(part, notes=notes))
    frames = round(seconds * programs.RATE)
    with tempfile.TemporaryDirectory(prefix="score-") as folder:
        scratch = Path(folder)
        song = scratch / "score.mid"
        midi.write(song, tempo, twice)
        rendered = programs.render_midi(file, scratch, song, SOUNDFONT, gain)
        audio = programs.sox_to_float(file, rendered, scratch / "score.f32", 2, ["pad", "0", f"{TAIL_SECONDS}"])
        if audio.shape[0] < 2 * frames:
            audio = levels.pad_to(audio, 2 * frames)
        loop = audio[frames : 2 * frames]
        loop = levels.normalise(loop, target["rms"], target["peak"], file)
        name = file.relative_to(source).as_posix().removesuffix(".score.json") + ".ogg"
        levels.check_encoded(file, programs.encode_ogg(file, scratch, loop, out / name, quality=4))
