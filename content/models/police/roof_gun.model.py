"""The gun of an armed police car: a squat turret on a roof mount, its barrel pointing back at the car behind.
Its origin sits on the roof; the barrel's mouth is 0.95 behind it, 0.26 up."""
from lib import traffic_parts

GUNMETAL = "#3a3f4a"
DARK = "#16171b"
STRIPE = "#ffd23a"


def build(kit):
    model = traffic_parts.model(kit, "police_roof_gun", ground=0.85)
    mount = kit.box((0.56, 0.1, 0.64), 0.03, DARK).at(0, 0.05, 0)
    turret = kit.cylinder(0.2, 0.22, 10, 0.04, axis="y", color=GUNMETAL).at(0, 0.2, 0)
    band = kit.cylinder(0.205, 0.04, 10, 0, axis="y", color=STRIPE).at(0, 0.2, 0)
    barrel = kit.cylinder(0.065, 0.8, 8, 0.01, axis="z", color=DARK).at(0, 0.26, -0.55)
    brake = kit.cylinder(0.09, 0.14, 8, 0.02, axis="z", color=GUNMETAL).at(0, 0.26, -0.9)
    model.add("body", kit.merge([mount, turret, band, barrel, brake]))
    return model
