"""Extra time: a chubby alarm clock with twin bells and a glowing face. "spin" turns about y above "halo"."""
import math

from lib import pickup

CASE = "#2fb8ff"
BELL = "#ffd23a"
FACE = "#fff8e0"
HAND = "#1c2230"


def build(kit):
    case = kit.cylinder(0.56, 0.34, 18, 0.08, axis="z", color=CASE).smooth(40)
    face = kit.cylinder(0.44, 0.36, 18, 0, axis="z").glow(FACE, where=lambda c, n: abs(n[:, 2]) > 0.9)
    face = face.paint(CASE, where=lambda c, n: abs(n[:, 2]) <= 0.9)
    parts = [case, face]
    for side in (-1, 1):  # both faces show the time
        z = side * 0.2
        parts.append(kit.bar((0, 0, z), (0, 0.32, z), 0.07, 0.03, color=HAND))
        parts.append(kit.bar((0, 0, z), (0.24, -0.1, z), 0.07, 0.03, color=HAND))
        parts.append(kit.cylinder(0.06, 0.05, 8, 0, axis="z", color="#ff4a3a").at(0, 0, z))
        for k in range(12):
            a = k * math.pi / 6
            if k % 3 == 0:
                parts.append(kit.box((0.06, 0.06, 0.02), 0, HAND).at(0.36 * math.cos(a), 0.36 * math.sin(a), z * 0.95))
        # Bells and feet.
        bell = kit.sphere(0.2, 10, 4, BELL).scaled(1, 0.8, 1).paint("#e69a12", where=lambda c, n: n[:, 1] < -0.2)
        parts.append(bell.at(side * 0.34, 0.54, 0))
        parts.append(kit.bar((side * 0.3, -0.44, 0), (side * 0.42, -0.62, 0), 0.1, color=BELL))
    parts.append(kit.bar((-0.3, 0.72, 0), (0.3, 0.72, 0), 0.07, color=BELL))  # handle
    parts.append(kit.bar((0, 0.55, 0), (0, 0.74, 0), 0.07, color=BELL))
    return pickup.model(kit, "pickup_extra_time", kit.merge(parts), "#52d0ff")
