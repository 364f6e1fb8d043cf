"""The pieces of the kerbside trash corner: a blue wheelie bin, its yellow lid and two tied black bags.

Each piece is built about its own pivot so that the knocked-over copy can tumble it: the bin stands on its base, the
lid hinges at its back edge, a bag sits on its bottom.
"""
BIN = "#3f72b8"
BIN_DARK = "#2c5590"
LID = "#f2b630"
RUBBER = "#22252b"
BAG = "#1f2126"
TIE = "#d8c24a"


def bin_body(kit):
    """The bin's tub, 0.7 wide, 0.7 deep, 1.0 tall, with a rim, a handle and two wheels at the back (+z)."""
    parts = [
        kit.rounded_box((0.62, 0.92, 0.62), 0.05, 1, BIN).at(0, 0.5, 0),
        kit.box((0.7, 0.06, 0.7), 0.02, BIN_DARK).at(0, 0.97, 0),
        kit.bar((-0.28, 0.93, 0.38), (0.28, 0.93, 0.38), 0.05, color=RUBBER),
        kit.box((0.5, 0.5, 0.02), 0.0, BIN_DARK).at(0, 0.5, -0.315),
    ]
    for x in (-0.26, 0.26):
        parts.append(kit.cylinder(0.1, 0.07, 10, 0.02, axis="x", color=RUBBER).at(x, 0.1, 0.3))
    return kit.merge(parts)


def lid(kit):
    """The lid, hinged at its back edge (the origin), lying toward -z."""
    return kit.merge([
        kit.rounded_box((0.72, 0.06, 0.72), 0.025, 1, LID).at(0, 0.03, -0.36),
        kit.box((0.2, 0.04, 0.05), 0.01, BIN_DARK).at(0, 0.02, -0.72),
    ])


def bag(kit, size=1.0):
    """A tied rubbish bag on its bottom: a squat round sack with a knotted neck and a yellow tie."""
    s = size
    sack = kit.lathe([(0.0, 0.0), (0.2 * s, 0.01 * s), (0.27 * s, 0.12 * s), (0.26 * s, 0.3 * s), (0.16 * s, 0.45 * s),
                      (0.05 * s, 0.52 * s), (0.0, 0.53 * s)], 10, BAG)
    neck = kit.lathe([(0.0, 0.5 * s), (0.06 * s, 0.52 * s), (0.035 * s, 0.6 * s), (0.08 * s, 0.66 * s),
                      (0.0, 0.68 * s)], 8, BAG)
    tie = kit.cylinder(0.045 * s, 0.03 * s, 8, 0.0, color=TIE).at(0, 0.58 * s, 0)
    return kit.merge([sack.scaled(1.0, 1.0, 0.85), neck, tie])


def corner(kit, model):
    """The standing group as placed on the kerb: the bin with its lid shut, a bag leaning at its side, one in front."""
    model.add("bin", bin_body(kit))
    model.add("lid", lid(kit), at=(0, 1.0, 0.36))
    model.add("bag", bag(kit), at=(0.62, 0, -0.05), rot=(0, 30, 6))
    model.add("bag_small", bag(kit, 0.8), at=(0.2, 0, -0.62), rot=(0, -50, 0))
