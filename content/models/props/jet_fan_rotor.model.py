"""The blades of a tunnel's jet fan: a dark hub and six pale blades in the x-y plane, spinning about z.

Origin at the hub; it sits in the mouth of the drum (jet_fan), facing the driver.
"""
import math

BLADE = "#d7dbe0"
HUB = "#2b2e36"


def build(kit):
    model = kit.model("jet_fan_rotor", ao=0.3, ground=1.0)
    parts = [kit.cylinder(0.16, 0.2, 10, 0.02, axis="z", color=HUB)]
    for k in range(6):
        angle = 360.0 * k / 6
        blade = kit.box((0.16, 0.42, 0.04), 0, BLADE).rot(0, 25, 0).at(0, 0.3, 0)
        parts.append(blade.rot(0, 0, angle))
    model.add("rotor", kit.merge(parts))
    return model
