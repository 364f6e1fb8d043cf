"""Turbo: a glowing lightning bolt in an orange ring. The part "spin" turns about y above a glowing "halo"."""
from lib import pickup

BOLT = "#fff36a"
EDGE = "#ff8a1a"
RIM = "#ff5a1f"


def bolt(kit):
    outline = [(0.12, 0.62), (-0.3, -0.04), (-0.02, -0.04), (-0.16, -0.62), (0.32, 0.1), (0.04, 0.1), (0.2, 0.62)]
    core = kit.extrude(outline, 0.22, bevel=0.04, axis="z").glow(BOLT)
    back = kit.extrude([(x * 1.18, y * 1.12) for x, y in outline], 0.14, bevel=0.02, axis="z", color=EDGE)
    return core + back


def build(kit):
    rim = pickup.ring(kit, 0.74, 0.14, 0.18, RIM).paint("#ffc23a", where=lambda c, n: abs(n[:, 2]) > 0.9)
    disc = kit.cylinder(0.6, 0.08, 20, 0, axis="z", color="#2b3c9a")
    spin = kit.merge([bolt(kit), rim, disc])
    return pickup.model(kit, "pickup_turbo", spin, "#ffb020")
