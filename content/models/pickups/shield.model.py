"""Shield: a green heater shield with a cream rim and a glowing star. "spin" turns about y above "halo"."""
import math

from lib import pickup

FIELD = "#36e27e"
RIM = "#fff1c8"
STAR = "#fff59a"


def outline(scale):
    top = [(0.6, 0.55), (0.3, 0.62), (0.0, 0.56), (-0.3, 0.62), (-0.6, 0.55)]
    side = [(-0.6 + 0.08 * t ** 2 - 0.0, 0.55 - t * 0.65) for t in (0.25, 0.5, 0.75, 1.0)]
    tip = [(-0.32, -0.42), (0.0, -0.7), (0.32, -0.42)]
    right = [(-x, y) for x, y in reversed(side)]
    points = top + side + tip + right
    return [(x * scale, y * scale) for x, y in points]


def build(kit):
    rim = kit.extrude(outline(1.0), 0.22, bevel=0.05, axis="z", color=RIM)
    field = kit.extrude(outline(0.84), 0.3, bevel=0.04, axis="z", color=FIELD).at(0, 0.02, 0)
    star = []
    for k in range(10):
        r = 0.3 if k % 2 == 0 else 0.13
        a = math.pi / 2 + k * math.pi / 5
        star.append((r * math.cos(a), r * math.sin(a)))
    badge = kit.extrude(star, 0.38, bevel=0.03, axis="z").glow(STAR).at(0, 0.04, 0)
    return pickup.model(kit, "pickup_shield", kit.merge([rim, field, badge]), "#5cff9a")
