"""The magnet's reach: a dashed ring of amber and pink arcs on the road round the player's car, as wide as the pull,
in the colours of its sparks. It is drawn additively and turns, so the dashes sweep; its inner edge fades, so it
reads as a glow and not as a road marking."""
import math

import numpy as np

COLOURS = ("#ff9416", "#ff3f78")
RADIUS = 3.2
WIDTH = 0.32
DASHES = 12
DASH_SHARE = 0.62


def arc(start, end, steps=6):
    outer = [(RADIUS * math.cos(a), RADIUS * math.sin(a)) for a in np.linspace(start, end, steps)]
    inner = [((RADIUS - WIDTH) * math.cos(a), (RADIUS - WIDTH) * math.sin(a)) for a in np.linspace(end, start, steps)]
    return outer + inner


def inner_fade(points):
    r = np.hypot(points[:, 0], points[:, 2])
    return np.clip(0.35 + 0.65 * (r - (RADIUS - WIDTH)) / WIDTH, 0, 1)


def build(kit):
    step = 2 * math.pi / DASHES
    dashes = [
        kit.extrude(arc(k * step, k * step + step * DASH_SHARE), 0.03, axis="y").glow(COLOURS[k % 2])
        for k in range(DASHES)
    ]
    ring = kit.merge(dashes).shade(inner_fade)
    model = kit.model("magnet_field", ao=0.0, ground=1.0)
    model.add("ring", ring)
    return model
