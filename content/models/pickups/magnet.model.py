"""Magnet: a red horseshoe magnet with silver poles and glowing sparks. "spin" turns about y above "halo"."""
import math

from lib import pickup

RED = "#ff3347"
POLE = "#e6ebf2"
SPARK = "#8ff0ff"


def build(kit):
    outer, inner, steps = 0.6, 0.28, 10
    arc_out = [(outer * math.cos(a), outer * math.sin(a) + 0.05) for a in [math.pi * k / steps for k in range(steps + 1)]]
    arc_in = [(inner * math.cos(a), inner * math.sin(a) + 0.05) for a in [math.pi * k / steps for k in range(steps, -1, -1)]]
    # The U: outer arc from right to left, down the left leg, inner arc back, down the right leg.
    outline = arc_out + [(-outer, -0.45), (-inner, -0.45)] + arc_in + [(inner, -0.45), (outer, -0.45)]
    body = kit.extrude(outline, 0.32, bevel=0.05, axis="z", color=RED).smooth(40)
    parts = [body]
    for side in (-1, 1):
        x = side * (outer + inner) / 2
        parts.append(kit.box((outer - inner + 0.02, 0.22, 0.34), 0.04, POLE).at(x, -0.56, 0))
        # Sparks leaping off the poles.
        for k, (dx, dy) in enumerate(((0.0, -0.86), (side * 0.22, -0.78))):
            parts.append(kit.box((0.1, 0.1, 0.1), 0).glow(SPARK).rot(z=45, x=30 * k).at(x + dx, dy, 0))
    return pickup.model(kit, "pickup_magnet", kit.merge(parts), "#ff5a6a", spin_height=pickup.HOVER + 0.15)
