"""Road works of the verges: traffic cones, striped barriers on trestles and a warning sign, kept to few faces since
a road block may stand several of them in view at once.

Everything stands on y = 0, facing -x (the road) for a verge on the right; rows run toward +z.
"""
ORANGE = "#ff6a1a"
WHITE = "#fbf7ee"
WOOD = "#b9824f"
DARK = "#2b2e36"
RED = "#e0303a"

RIGHT = 9.4  # the verge's line from the road's centre


def cone(kit, x, z):
    """An orange cone with a white tip, 0.78 tall: five sides, no foot."""
    body = kit.lathe([(0.26, 0.0), (0.11, 0.5), (0.0, 0.78)], 5, ORANGE)
    body = body.paint(WHITE, lambda c, n: c[:, 1] > 0.5)
    return body.at(x, 0, z)


def cones(kit, x, z0, count=5, step=2.0):
    return [cone(kit, x, z0 + k * step) for k in range(count)]


def barrier(kit, x, z):
    """One barrier along the road, 3 long: an orange plank over a white one, on two trestles."""
    parts = [kit.box((0.08, 0.26, 3.0), 0, WHITE).at(x, 0.5, z), kit.box((0.08, 0.26, 3.0), 0, ORANGE).at(x, 0.9, z)]
    for dz in (-1.2, 1.2):
        parts.append(kit.bar((x + 0.35, 0.0, z + dz), (x, 1.1, z + dz), 0.1, color=WOOD))
    return parts


def sign(kit, x, z):
    post = kit.box((0.08, 1.6, 0.08), 0, "#9aa0a8").at(x, 0.8, z)
    rim = kit.extrude([(0, -0.1), (0.75, 1.12), (-0.75, 1.12)], 0.03, 0.0, "x", RED)
    plate = kit.extrude([(0, 0), (0.6, 1.0), (-0.6, 1.0)], 0.04, 0.0, "x", WHITE)
    return [post, rim.rot(0, 0, 180).at(x - 0.03, 2.45, z), plate.rot(0, 0, 180).at(x - 0.05, 2.4, z)]


def site(kit, x, z0):
    """A works site 11 long: three barriers, a line of cones on the road side, a warning sign and a lamp."""
    parts = []
    for z in (2.0, 5.5, 9.0):
        parts += barrier(kit, x, z0 + z)
    parts += cones(kit, x - 0.7, z0 + 0.5, 3, 5.0)
    parts += sign(kit, x, z0)
    parts.append(kit.box((0.2, 0.3, 0.2), 0, DARK).at(x, 1.15, z0 + 9.0))
    parts.append(kit.box((0.1, 0.16, 0.16), 0, "#ffb21f").glow("#ffb21f").at(x - 0.12, 1.22, z0 + 9.0))
    return parts
