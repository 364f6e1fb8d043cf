"""The shield: an energy bubble over the player's car, bright where the chase camera sees its outline and clear
where it looks through it, with faint ribs. It is drawn additively, so dark corners are see-through; it fits a car
2.2 wide and 4.6 long."""
import math

import numpy as np

RIM = "#7ff0ff"
HALF_WIDTH = 1.55
HEIGHT = 1.5
HALF_LENGTH = 2.8
RIBS = 12
# Towards the chase camera, which stands about 8 units above and 8 behind the car.
VIEW = np.array([0.0, 0.7, -0.72])


def glow_factor(points):
    normals = points / np.array([HALF_WIDTH, HEIGHT, HALF_LENGTH]) ** 2
    normals /= np.maximum(np.linalg.norm(normals, axis=1, keepdims=True), 1e-9)
    facing = np.abs(normals @ (VIEW / np.linalg.norm(VIEW)))
    outline = 0.1 + 0.9 * (1 - facing) ** 2.2
    ribs = 0.8 + 0.2 * np.cos(np.arctan2(points[:, 0], points[:, 2]) * RIBS) ** 6
    return outline * ribs


def build(kit):
    # The upper half of a sphere, a little below the road so its foot never shows a seam.
    rings = 10
    profile = [(math.cos(math.pi / 2 * k / rings), math.sin(math.pi / 2 * k / rings)) for k in range(rings + 1)]
    profile = [(0.0 if k == rings else r, y) for k, (r, y) in enumerate(profile)]
    dome = kit.lathe([(1.0, -0.06)] + profile, segments=32).smooth()
    dome = dome.scaled(HALF_WIDTH, HEIGHT, HALF_LENGTH).glow(RIM).shade(glow_factor)
    model = kit.model("shield_bubble", ao=0.0, ground=1.0)
    model.add("bubble", dome)
    return model
