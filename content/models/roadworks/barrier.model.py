"""The wooden road-works barrier that closes a lane: two striped planks on splayed trestles, with a flashing lamp.

Parts: `body`; `lamp` (the amber lamp on top, blinked by the game). 3 units wide, facing -z toward the driver.
"""
ORANGE = "#ff7a1a"
WHITE = "#fbf7ee"
WOOD = "#b9824f"


def build(kit):
    model = kit.model("barrier", ground=0.7)
    parts = []
    for y in (0.55, 1.0):
        for i in range(6):
            parts.append(kit.box((0.5, 0.28, 0.1), 0, ORANGE if i % 2 == 0 else WHITE).at(-1.25 + i * 0.5, y, 0))
    for x in (-1.2, 1.2):
        parts += [kit.bar((x, 0.0, -0.45), (x, 1.2, -0.06), 0.12, color=WOOD),
                  kit.bar((x, 0.0, 0.45), (x, 1.2, 0.06), 0.12, color=WOOD),
                  kit.box((0.3, 0.12, 1.1), 0, "#3a3d45").at(x, 0.06, 0)]
    parts.append(kit.box((0.2, 0.3, 0.2), 0, "#2b2e36").at(1.2, 1.3, 0))
    model.add("body", kit.merge(parts))
    model.add("lamp", kit.cylinder(0.14, 0.12, 8, 0, axis="z").glow("#ffb21f"), at=(1.2, 1.36, -0.12))
    return model
