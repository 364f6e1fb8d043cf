"""A road roller parked by the works: a big ochre drum in front, a cab with a sun canopy, a rubber-tyred rear.

Parts: `body`, `drum` (turns about x), `wheel_rl`, `wheel_rr`.
"""
YELLOW = "#ffb627"
DARK = "#2b2e36"


def build(kit):
    model = kit.model("roller", ground=0.7)
    frame = kit.box((1.8, 0.9, 2.4), 0.1, YELLOW).at(0, 1.0, -0.5)
    yoke = kit.box((2.1, 0.35, 0.9), 0.08, YELLOW).at(0, 1.45, 1.1)
    seat = kit.box((0.6, 0.5, 0.5), 0.06, DARK).at(0, 1.7, -0.6)
    canopy = kit.box((1.9, 0.1, 1.7), 0.04, "#fbf7ee").at(0, 2.9, -0.6)
    posts = [kit.bar((x, 1.45, z), (x, 2.88, z), 0.08, color=DARK) for x in (-0.85, 0.85) for z in (0.15, -1.35)]
    beacon = kit.cylinder(0.12, 0.16, 6, 0).glow("#ff9d1a").at(0, 3.03, -0.6)
    model.add("body", kit.merge([frame, yoke, seat, canopy, beacon] + posts))
    drum = kit.cylinder(0.7, 1.9, 12, 0.06, axis="x", color="#c9ced8")
    drum = drum.paint(YELLOW, where=lambda c, n: abs(n[:, 0]) > 0.9)
    model.add("drum", drum, at=(0, 0.7, 1.3))
    for name, x in (("wheel_rl", -0.95), ("wheel_rr", 0.95)):
        wheel = kit.wheel(0.6, 0.45, rim=YELLOW, hub=DARK, segments=10, detail=False)
        model.add(name, wheel.mirrored("x") if x < 0 else wheel, at=(x, 0.6, -1.2))
    return model
