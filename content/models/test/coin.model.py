"""The coin pick-up: a thick gold coin with a raised rim and a star on both faces. The node "coin" spins about y."""
import math

GOLD = "#ffc629"
DEEP = "#e99a12"
STAR = "#fff0a0"
RADIUS, THICKNESS = 0.62, 0.2


def star(kit, depth):
    points = []
    for k in range(10):
        r = 0.34 if k % 2 == 0 else 0.15
        a = math.pi / 2 + k * math.pi / 5
        points.append((r * math.cos(a), r * math.sin(a)))
    return kit.extrude(points, depth, bevel=0.015, axis="z").glow(STAR)


def build(kit):
    model = kit.model("coin", ao=0.15, ground=1.0)
    half = THICKNESS / 2
    profile = [(0, -half * 0.55), (RADIUS * 0.78, -half * 0.55), (RADIUS * 0.84, -half), (RADIUS * 0.97, -half),
               (RADIUS, -half * 0.6), (RADIUS, half * 0.6), (RADIUS * 0.97, half), (RADIUS * 0.84, half),
               (RADIUS * 0.78, half * 0.55), (0, half * 0.55)]
    body = kit.lathe(profile, 20, GOLD).rot(x=90).smooth(40)
    body = body.paint(DEEP, where=lambda c, n: abs(n[:, 2]) < 0.35)
    faces = star(kit, THICKNESS * 0.55 + 0.06)
    model.add("coin", kit.merge([body, faces]), at=(0, 1.0, 0))
    return model
