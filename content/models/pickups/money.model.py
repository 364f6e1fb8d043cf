"""Money: a plump green money bag tied with gold cord, with a stack of gold coins at its foot.

The part "spin" turns about y above a glowing "halo".
"""
import math

from lib import pickup

BAG = "#2fc25a"
CORD = "#ffc629"
GOLD = "#ffcf3a"
EDGE = "#e89a12"


def bag(kit):
    profile = [(0.0, -0.55), (0.32, -0.52), (0.5, -0.36), (0.56, -0.12), (0.5, 0.12), (0.32, 0.3), (0.16, 0.38),
               (0.12, 0.44), (0.24, 0.58), (0.22, 0.66), (0.0, 0.64)]
    body = kit.lathe(profile, 9, BAG).smooth(60)
    cord = kit.lathe([(0.15, 0.36), (0.2, 0.38), (0.2, 0.46), (0.15, 0.48)], 9).paint(CORD)
    # A gold disc badge on each side of the bag.
    badge = []
    for side in (-1, 1):
        disc = kit.cylinder(0.25, 0.1, 8, 0, axis="z", color=EDGE).glow(
            GOLD, where=lambda c, n: abs(n[:, 2]) > 0.9).at(0, -0.1, side * 0.53)
        badge.append(disc)
        gem = kit.box((0.16, 0.16, 0.06), 0).glow("#fff4b0").rot(z=45).at(0, -0.08, side * 0.59)
        badge.append(gem)
    return kit.merge([body, cord] + badge)


def coins(kit):
    out = []
    for k, (x, z) in enumerate(((0.58, 0.1), (0.6, 0.08), (0.56, 0.12), (0.59, 0.09))):
        coin = kit.cylinder(0.2, 0.07, 7, 0, axis="y", color=EDGE)
        out.append(coin.glow(GOLD, where=lambda c, n: n[:, 1] > 0.9).at(x, -0.5 + k * 0.075, z))
    return kit.merge(out)


def build(kit):
    spin = kit.merge([bag(kit), coins(kit)]).scaled(1.2)
    return pickup.model(kit, "pickup_money", spin, "#ffd23a")
