"""The fire truck's water cannon: a chrome monitor on a red swivel base, drawn apart from the truck so that it can
turn about y at its origin, which sits on the cab roof. Its nozzle points along +z, lifted a little, and its tip is
where the jet leaves."""
from lib import car

RED = "#ff2f2a"
METAL = "#d0d5de"
BRASS = "#f0c04a"
DARK = "#24262c"

SIZE = 1.4  # drawn larger than life, so that the chase camera, high behind the truck, can tell it and its turns
NOZZLE_TIP = (0, 0.36 * SIZE, 0.86 * SIZE)


def build(kit):
    # High on the truck: only the creases darken, not the lowest points.
    model = kit.model("special_fire_truck_cannon", ground=1.0)
    base = kit.cylinder(0.26, 0.12, 8, 0, color=DARK).at(0, 0.06, 0)
    swivel = kit.cylinder(0.18, 0.16, 8, 0, color=RED).at(0, 0.2, 0)
    yoke = kit.merge([kit.bar((s * 0.13, 0.2, 0), (s * 0.13, 0.36, 0.04), 0.06, color=RED) for s in (-1, 1)])
    barrel = kit.cylinder(0.08, 0.66, 8, 0.02, axis="z", color=METAL).rot(x=-8).at(0, 0.31, 0.4)
    tip = kit.cylinder(0.1, 0.14, 8, 0, axis="z", color=BRASS).rot(x=-8).at(0, 0.355, 0.78)
    grip = kit.bar((0, 0.3, -0.04), (0, 0.18, -0.26), 0.05, color=DARK)
    model.add("cannon", kit.merge([base, swivel, yoke, barrel, tip, grip]).scaled(SIZE))
    return model
