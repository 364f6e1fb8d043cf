"""Shared pieces for pick-ups: a glowing ring on the road and a badge frame.

A pick-up's part "spin" turns about +y at its own origin, which floats at HOVER above the road; the part "halo" is a
glowing ring on the road beneath it that stays still.
"""
import math

import numpy as np

HOVER = 1.1


def halo(kit, color, radius=0.9):
    """A flat glowing ring just above the road."""
    ring = kit.lathe([(radius * 0.72, 0.0), (radius, 0.0), (radius, 0.03), (radius * 0.72, 0.03)], 20)
    return ring.glow(color).at(0, 0.02, 0)


def ring(kit, radius, thickness, depth, color, segments=20):
    """A flat ring standing in the x-y plane, facing +z: a badge rim."""
    outer = [(radius * math.cos(a), radius * math.sin(a)) for a in np.linspace(0, 2 * math.pi, segments, endpoint=False)]
    inner = [(p[0] * (radius - thickness) / radius, p[1] * (radius - thickness) / radius) for p in outer]
    parts = []
    for k in range(segments):
        quad = [outer[k], outer[(k + 1) % segments], inner[(k + 1) % segments], inner[k]]
        parts.append(kit.extrude(quad, depth, 0, axis="z", color=color))
    return kit.merge(parts).smooth(50)


def model(kit, name, spin, color, spin_height=HOVER):
    out = kit.model(name, ao=0.2, ground=1.0)
    out.add("halo", halo(kit, color))
    out.add("spin", spin, at=(0, spin_height, 0))
    return out
