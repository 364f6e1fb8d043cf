"""A straight road tile, 17.5 wide and 20 long along +z: five lanes, dashed markings between them, kerbs."""
import numpy as np

WIDTH, LENGTH = 17.5, 20.0
LANES = (-6.475, -3.2375, 0.0, 3.2375, 6.475)
ASPHALT = "#505665"
PAINT = "#f4f1e6"
DASH, GAP = 2.4, 2.6  # metres of paint and of bare road in each marking period


def markings(kit):
    """Dashes halfway between neighbouring lanes, solid lines along both edges."""
    out = []
    between = [(a + b) / 2 for a, b in zip(LANES, LANES[1:])]
    period = DASH + GAP
    for x in between:
        for start in np.arange(-LENGTH / 2, LENGTH / 2, period):
            out.append(kit.box((0.16, 0.02, DASH), 0, PAINT).at(x, 0.01, start + GAP / 2 + DASH / 2))
    edge = LANES[-1] + (LANES[-1] - LANES[-2]) / 2 - 0.05
    for side in (-1, 1):
        out.append(kit.box((0.2, 0.02, LENGTH), 0, PAINT).at(side * edge, 0.01, 0))
    return kit.merge(out)


def kerbs(kit):
    """Raised red and white blocks on both verges."""
    out = []
    count = 10
    size = LENGTH / count
    for side in (-1, 1):
        for k in range(count):
            color = "#e8463c" if k % 2 else "#f7f4ec"
            z = -LENGTH / 2 + size * (k + 0.5)
            out.append(kit.box((0.42, 0.14, size), 0.04, color).at(side * (WIDTH / 2 - 0.21), 0.05, z))
    return kit.merge(out)


def details(kit):
    """A patched strip and a manhole, so that consecutive tiles are not read as one texture."""
    patch = kit.box((2.2, 0.02, 3.4), 0, "#454a57").at(-3.2375 - 0.3, 0.004, 4.0)
    manhole = kit.cylinder(0.42, 0.03, 12, 0.0, color="#3b3f49").at(3.2375 + 0.9, 0.006, -5.5)
    grate = [kit.box((0.6, 0.035, 0.06), 0, "#5b606c").at(3.2375 + 0.9, 0.008, -5.5 + dz) for dz in (-0.16, 0, 0.16)]
    return kit.merge([patch, manhole] + grate)


def build(kit):
    model = kit.model("road_straight", ao=0.6, ground=0.9, ground_height=0.2)
    slab = kit.box((WIDTH, 0.3, LENGTH), 0, ASPHALT).at(0, -0.15, 0).uv_planar("xz", 1 / WIDTH)
    model.add("road", kit.merge([slab, markings(kit), kerbs(kit), details(kit)]))
    return model
