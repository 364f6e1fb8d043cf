"""A coin: a thick gold disc with a notched rim and a glowing flower on both faces. "spin" turns about y.

All of it glows, lit from above in its own colours, so that a road of coins reads bright in any light and each
coin is one draw."""
import math

import numpy as np

from lib import pickup

GOLD = "#ffc629"
DEEP = "#e58e10"
SUNK = "#f0a81c"
FLOWER = "#fff2a6"
RADIUS, THICKNESS = 0.55, 0.18


def flower(kit, depth):
    points = []
    for k in range(20):
        a = math.pi / 2 + k * math.pi / 10
        r = 0.16 + 0.14 * abs(math.cos(k * math.pi / 4)) ** 0.0 * (1.0 if k % 4 in (0, 1) else 0.55)
        points.append((r * math.cos(a), r * math.sin(a)))
    return kit.extrude(points, depth, axis="z").glow(FLOWER)


def build(kit):
    half = THICKNESS / 2
    # A raised rim round a sunken face: the fewest rings that still read as a coin at a glance, for a road of them.
    profile = [(0, -half * 0.6), (RADIUS * 0.8, -half * 0.6), (RADIUS * 0.86, -half), (RADIUS, -half * 0.55),
               (RADIUS, half * 0.55), (RADIUS * 0.86, half), (RADIUS * 0.8, half * 0.6), (0, half * 0.6)]
    body = kit.lathe(profile, 14, GOLD).rot(x=90).smooth(40)
    body = body.paint(DEEP, where=lambda c, n: abs(n[:, 2]) < 0.35)
    # The sun's share, baked: brighter toward the top, which stays the top however the coin turns about y.
    body = body.glow(GOLD, where=lambda c, n: abs(n[:, 2]) >= 0.35).glow(DEEP, where=lambda c, n: abs(n[:, 2]) < 0.35)
    body = body.glow(SUNK, where=lambda c, n: (abs(n[:, 2]) > 0.9) & (np.hypot(c[:, 0], c[:, 1]) < RADIUS * 0.75))
    body = body.shade(lambda p: 0.72 + 0.45 * (p[:, 1] + RADIUS) / (2 * RADIUS))
    spin = kit.merge([body, flower(kit, THICKNESS * 0.6 + 0.05)])
    model = kit.model("pickup_coin", ao=0.15, ground=1.0)
    model.add("spin", spin, at=(0, 1.0, 0))
    return model
