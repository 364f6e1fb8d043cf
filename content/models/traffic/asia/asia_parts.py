"""Asia's traffic palette and the pieces its vehicles share: paper lanterns, a single steered front wheel and
lamps built by hand for bodies the shared car and van builders do not fit."""
from lib import traffic_parts as tp

JADE = "#1fae8a"
JADE_DARK = "#137a62"
RED = "#e8342f"
RED_DARK = "#a8222a"
PINK = "#ff9cc2"
PINK_DEEP = "#f2679b"
PEARL = "#f7f3ea"
GOLD = "#ffc94a"
WOOD = "#c98a4b"
INK = "#2a2c33"


def lantern(kit, radius, y, x=0.0, z=0.0, color=RED, lit=False):
    """A round paper lantern whose cap and foot are gilt; `lit` makes the paper shine."""
    ball = kit.cylinder(radius, radius * 1.5, 6, 0, color=color)
    if lit:
        ball = ball.glow(color)
    return ball.paint(GOLD, where=lambda c, n: abs(n[:, 1]) > 0.9, material=0).at(x, y, z)


def single_front(model, kit, radius, width, z, rim=tp.CHROME, segments=8):
    """One centred front wheel, split down the middle into the halves `wheel_fl` and `wheel_fr` so the vehicle
    answers to the same four wheel parts as any other; both halves turn about x together."""
    half = kit.wheel(radius, width / 2, tyre=tp.TYRE, rim=rim, hub=rim, segments=segments, detail=False)
    model.add("wheel_fl", half.mirrored("x"), at=(-width / 4, radius, z))
    model.add("wheel_fr", half, at=(width / 4, radius, z))


def rear_pair(model, kit, radius, width, x, z, rim=tp.CHROME, segments=8):
    """The rear wheels `wheel_rl` / `wheel_rr` alone, for vehicles whose front is built another way."""
    wheel = kit.wheel(radius, width, tyre=tp.TYRE, rim=rim, hub=rim, segments=segments, detail=False)
    model.add("wheel_rl", wheel.mirrored("x"), at=(-x, radius, z))
    model.add("wheel_rr", wheel, at=(x, radius, z))


def lamps(model, kit, head, tail, extra=()):
    """The part `lights` from lens boxes: `head` and `tail` are (size, spread, y, z) pairs (either may be None),
    `extra` more shining meshes (a tail bar, a lit sign) switched with them."""
    parts = list(extra)
    if head:
        size, spread, y, z = head
        parts.append(tp.lamp_pair(kit, (size[0] * 0.9, size[1] * 0.8, 0.03), spread, y, z + size[2] / 2 + 0.01,
                                  tp.HEAD, "glow"))
    if tail:
        size, spread, y, z = tail
        parts.append(tp.lamp_pair(kit, (size[0] * 0.9, size[1] * 0.8, 0.03), spread, y, z - size[2] / 2 - 0.01,
                                  tp.TAIL, "glow"))
    model.add("lights", kit.merge(parts))
