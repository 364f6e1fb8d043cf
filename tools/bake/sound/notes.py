"""Pitches by name: "A4" is 440 Hz and MIDI note 69; "C#3", "Eb2"; a plain number is a frequency (recipes) or a
MIDI note (scores)."""
import re

NOTE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
STEPS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


def midi_note(name):
    match = NOTE.match(name)
    if not match:
        raise ValueError(f"'{name}' is not a note name like C4, F#2 or Bb3")
    letter, accidental, octave = match.groups()
    note = 12 * (int(octave) + 1) + STEPS[letter.lower()] + {"#": 1, "b": -1, "": 0}[accidental]
    if not 0 <= note <= 127:
        raise ValueError(f"'{name}' is out of range")
    return note


def frequency(value):
    if isinstance(value, bool):
        raise ValueError("want a frequency or a note name")
    if isinstance(value, (int, float)):
        if not 1 <= value <= 20000:
            raise ValueError(f"{value} Hz is outside 1..20000")
        return float(value)
    if isinstance(value, str):
        return 440.0 * 2 ** ((midi_note(value) - 69) / 12)
    raise ValueError("want a frequency or a note name")
