"""A minimal Standard MIDI File writer: one tempo track and one track per part."""
import struct

TICKS_PER_BEAT = 480


def variable_length(value):
    data = [value & 0x7F]
    value >>= 7
    while value:
        data.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(data))


def track_chunk(events):
    """`events` are (tick, order, bytes); note-offs sort before note-ons at the same tick."""
    body = bytearray()
    now = 0
    for tick, _, data in sorted(events, key=lambda event: (event[0], event[1])):
        body += variable_length(tick - now) + data
        now = tick
    body += variable_length(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write(path, tempo, parts):
    """`parts` are dicts with channel, program, volume (0..127), pan (0..127) and notes: (beat, length, note,
    velocity) in beats."""
    tempo_track = [(0, 0, b"\xff\x51\x03" + struct.pack(">I", round(60_000_000 / tempo))[1:])]
    chunks = [track_chunk(tempo_track)]
    for part in parts:
        channel = part["channel"]
        events = [
            (0, 0, bytes([0xC0 | channel, part["program"]])),
            (0, 0, bytes([0xB0 | channel, 7, part["volume"]])),
            (0, 0, bytes([0xB0 | channel, 10, part["pan"]])),
        ]
        for beat, length, note, velocity in part["notes"]:
            on = round(beat * TICKS_PER_BEAT)
            off = max(on + 1, round((beat + length) * TICKS_PER_BEAT))
            events.append((on, 2, bytes([0x90 | channel, note, velocity])))
            events.append((off, 1, bytes([0x80 | channel, note, 0])))
        chunks.append(track_chunk(events))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS_PER_BEAT)
    path.write_bytes(header + b"".join(chunks))
