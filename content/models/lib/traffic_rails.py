"""The central guard rail that closes the middle lane: a steel double-wave beam on posts over a low kerb.

Pieces run along +z from their origin: the start piece 24 long, rising out of the road at z 0; the central piece 49
long, to be repeated end to end; the end piece 24 long, from z -24 to its origin, sinking into the road at z 0.
"""
STEEL = "#cfd6de"
POST = "#5b616b"
KERB = "#fbf7ee"
RED = "#e8362f"


def run(kit, z0, z1, slope=None):
    """A rail between z0 and z1; `slope` is "in" (rising from z0) or "out" (sinking at z1) over 4 units."""
    parts = []
    length = z1 - z0
    kerb = kit.box((0.7, 0.16, length), 0.04, KERB).at(0, 0.08, (z0 + z1) / 2)
    parts.append(kerb)
    for i, z in enumerate(range(int(z0), int(z1), 2)):
        parts.append(kit.box((0.7, 0.163, 1.0), 0, RED).at(0, 0.082, z + 0.5))
    flat0, flat1 = z0 + (4 if slope == "in" else 0), z1 - (4 if slope == "out" else 0)
    for side in (-1, 1):
        parts.append(kit.box((0.08, 0.34, flat1 - flat0), 0.02, STEEL).at(side * 0.22, 0.72, (flat0 + flat1) / 2))
        if slope == "in":
            parts.append(kit.bar((side * 0.22, 0.12, z0), (side * 0.22, 0.72, flat0), 0.08, 0.34, color=STEEL))
        if slope == "out":
            parts.append(kit.bar((side * 0.22, 0.72, flat1), (side * 0.22, 0.12, z1), 0.08, 0.34, color=STEEL))
    z = flat0 + 1.0
    while z < flat1:
        parts.append(kit.box((0.34, 0.8, 0.14), 0, POST).at(0, 0.5, z))
        parts.append(kit.box((0.5, 0.06, 0.18), 0).glow("#ffb21f").at(0, 0.93, z))  # reflector cap
        z += 4.0
    return kit.merge(parts)
