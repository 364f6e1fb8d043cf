"""The UFO: a cream and mint flying saucer under a glass dome, hovering with a glowing underside.

Parts: "saucer" (the hull and dome, its origin at the centre of the rim, 1.4 above the road) and its child "beam" (a
glowing disc under the hull). The ring of glowing pods round the rim is a model of its own, ufo_ring, so that the
prefab can spin it about y on a node at the rim's centre.
"""
import math

import numpy as np

from lib import car

CREAM = "#fff0d2"
MINT = "#3fe0a0"
METAL = "#b9c2cf"
DARK = "#2a2e38"
HOVER = 1.4


def saucer(kit):
    hull = kit.lathe([(0.0, -0.5), (0.8, -0.46), (1.7, -0.22), (2.3, -0.04), (2.3, 0.06), (1.7, 0.3), (1.0, 0.46),
                      (0.0, 0.5)], 20, CREAM).smooth(40)
    hull = hull.paint(METAL, where=lambda c, n: c[:, 1] < -0.05).paint(MINT, where=lambda c, n: abs(c[:, 1]) < 0.05)
    hull = hull.paint(MINT, where=lambda c, n: (c[:, 1] > 0.05) & (np.hypot(c[:, 0], c[:, 2]) > 1.45))
    dome = kit.lathe([(0.0, 0.4), (0.95, 0.42), (0.85, 0.85), (0.55, 1.12), (0.0, 1.22)], 14).glass("#4aa8d8")
    pilot = kit.sphere(0.32, 8, 4, "#9bea5a").at(0, 0.78, 0.1)
    eyes = [kit.sphere(0.07, 6, 3, DARK).at(s * 0.12, 0.86, 0.38) for s in (-1, 1)]
    antenna = kit.bar((0, 1.2, 0), (0, 1.6, 0), 0.05, color=METAL) + kit.sphere(0.1, 8, 4).glow("#ff5a8a").at(0, 1.65, 0)
    # Portholes round the upper hull and three stubby landing feet underneath.
    extras = []
    for k in range(12):
        a = 2 * math.pi * (k + 0.5) / 12
        extras.append(kit.box((0.24, 0.1, 0.14), 0).glow("#fff4b0").rot(x=-14, y=math.degrees(a)).at(
            1.3 * math.sin(a), 0.4, 1.3 * math.cos(a)))
    for k in range(3):
        a = 2 * math.pi * k / 3
        x, z = 1.1 * math.sin(a), 1.1 * math.cos(a)
        extras.append(kit.bar((x * 0.8, -0.3, z * 0.8), (x, -0.62, z), 0.1, color=METAL))
        extras.append(kit.cylinder(0.16, 0.06, 8, 0, color=DARK).at(x, -0.64, z))
    return kit.merge([hull, dome, pilot, antenna] + eyes + extras)


def beam(kit):
    return kit.lathe([(0.0, 0.0), (0.75, 0.0), (0.6, 0.12), (0.0, 0.12)], 14).glow("#b8ffe6")


def build(kit):
    model = kit.model("special_ufo", ao=0.6, ground=1.0)
    top = model.add("saucer", saucer(kit), at=(0, HOVER, 0))
    top.add("beam", beam(kit), at=(0, -0.6, 0))
    return model
