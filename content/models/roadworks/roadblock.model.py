"""A road block across a lane: a striped concrete jersey wall topped by three flashing amber lamps.

Parts: `body`, `lamp_1` .. `lamp_3`. 3 units wide, facing -z.
"""


def build(kit):
    model = kit.model("roadblock", ground=0.65)
    wall = kit.extrude([(-0.45, 0.0), (0.45, 0.0), (0.3, 0.25), (0.14, 0.9), (-0.14, 0.9), (-0.3, 0.25)], 3.0,
                       bevel=0.04, axis="x", color="#fbf7ee")
    stripes = [kit.box((0.32, 0.55, 0.04), 0, "#e8362f").rot(x=-14 * side).at(x, 0.55, side * 0.25)
               for x in (-1.2, -0.6, 0.0, 0.6, 1.2) for side in (-1, 1)]
    model.add("body", kit.merge([wall, kit.box((3.02, 0.08, 0.92), 0, "#3a3d45").at(0, 0.04, 0)] + stripes))
    for i, x in enumerate((-1.0, 0.0, 1.0), start=1):
        lamp = kit.merge([kit.box((0.18, 0.16, 0.18), 0, "#2b2e36"),
                          kit.cylinder(0.12, 0.1, 8, 0, axis="z").glow("#ffb21f").at(0, 0.12, -0.06)])
        model.add(f"lamp_{i}", lamp, at=(x, 0.98, 0))
    return model
