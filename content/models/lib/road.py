"""The road every block shares: a 17.5 wide slab along +z from z = 0 to its length, lanes at x = 0, +-3.2375 and
+-6.475, with markings, kerbs and the small marks (patches, manholes, crossings) that make speed visible.

A block's origin is the middle of its entry edge on the road surface (y = 0 is the top of the asphalt); the next
block attaches at (0, 0, length).
"""
import numpy as np

WIDTH = 17.5
HALF = WIDTH / 2
LANES = (-6.475, -3.2375, 0.0, 3.2375, 6.475)
BETWEEN = tuple((a + b) / 2 for a, b in zip(LANES, LANES[1:]))
PAINT = "#f6f2e4"


def slab(kit, length, color, z0=0.0):
    return kit.box((WIDTH, 0.3, length), 0, color).at(0, -0.15, z0 + length / 2)


def markings(kit, length, z0=0.0, dash=2.4, gap=2.6, color=PAINT, edges=True):
    """Dashes between neighbouring lanes and solid lines along both edges."""
    out = []
    period = dash + gap
    for x in BETWEEN:
        for start in np.arange(z0, z0 + length - dash * 0.5, period):
            end = min(start + gap / 2 + dash, z0 + length)
            begin = start + gap / 2
            if end - begin > 0.3:
                out.append(kit.box((0.16, 0.02, end - begin), 0, color).at(x, 0.01, (begin + end) / 2))
    if edges:
        for side in (-1, 1):
            out.append(kit.box((0.2, 0.02, length), 0, color).at(side * (HALF - 0.55), 0.01, z0 + length / 2))
    return kit.merge(out)


def kerbs(kit, length, colors, z0=0.0, height=0.18, block=2.0, width=0.5, bevel=0.0):
    """Kerb blocks along both edges, alternating through `colors`."""
    out = []
    count = max(1, int(round(length / block)))
    size = length / count
    for side in (-1, 1):
        for k in range(count):
            out.append(kit.box((width, height, size - 0.04), bevel, colors[k % len(colors)]).at(
                side * (HALF - width / 2), height / 2 - 0.02, z0 + size * (k + 0.5)))
    return kit.merge(out)


def patch(kit, x, z, width, length, color):
    return kit.box((width, 0.02, length), 0, color).at(x, 0.003, z)


def manhole(kit, x, z, color="#3c404a"):
    lid = kit.cylinder(0.45, 0.03, 10, 0, color=color).at(x, 0.006, z)
    bars = [kit.box((0.62, 0.035, 0.06), 0, "#6a6f7a").at(x, 0.01, z + dz) for dz in (-0.16, 0, 0.16)]
    return kit.merge([lid] + bars)


def grate(kit, x, z, color="#2f333b"):
    """A drain grate by the kerb."""
    frame = kit.box((0.5, 0.025, 0.9), 0, color).at(x, 0.006, z)
    slots = [kit.box((0.36, 0.03, 0.05), 0, "#16181c").at(x, 0.01, z + dz) for dz in (-0.3, -0.15, 0, 0.15, 0.3)]
    return kit.merge([frame] + slots)


def crossing(kit, z, depth=3.2, color=PAINT, stripe=0.55):
    """A zebra crossing over all five lanes, its stripes along z."""
    out = []
    x = -HALF + 1.0
    while x < HALF - 1.0:
        out.append(kit.box((stripe, 0.02, depth), 0, color).at(x + stripe / 2, 0.012, z))
        x += stripe * 2
    return kit.merge(out)


def ground(kit, x0, x1, length, color, z0=0.0, top=0.0, depth=0.3):
    """A flat verge slab from x0 to x1 whose top is at `top`."""
    lo, hi = min(x0, x1), max(x0, x1)
    return kit.box((hi - lo, depth, length), 0, color).at((lo + hi) / 2, top - depth / 2, z0 + length / 2)


def wear(kit, length, color, z0=0.0):
    """Two faint tyre tracks down the middle of every lane."""
    return kit.merge([kit.box((0.7, 0.02, length), 0, color).at(lane + d, 0.002, z0 + length / 2)
                      for lane in LANES for d in (-0.85, 0.85)])


def drift(kit, x, z, width, length, color, turn=0.0):
    """A flat oval of sand, leaves or water lying on the road."""
    return kit.cylinder(0.5, 0.03, 9, 0, color=color).scaled(width, 1, length).rot(y=turn).at(x, 0.008, z)
