"""The road every block shares: a 17.5 wide slab along +z from z = 0 to its length, lanes at x = 0, +-3.2375 and
+-6.475, with markings, kerbs and the small marks (patches, manholes, crossings) that make speed visible.

A block's origin is the middle of its entry edge on the road surface (y = 0 is the top of the asphalt); the next
block attaches at (0, 0, length).
"""
import numpy as np

WIDTH = 17.5
HALF = WIDTH / 2
LANES = (-6.475, -3.2375, 0.0, 3.2375, 6.475)
BETWEEN = tuple((a + b) / 2 for a, b in zip(LANES, LANES[1:]))
PAINT = "#f6f2e4"


def slab(kit, length, color, z0=0.0, pieces=1):
    """The asphalt. Its darkening is baked at its corners; a slab in several pieces across gets corners inside too,
    so that the kerbs' shade stays at the edges instead of spreading over a pale road."""
    edges = np.linspace(-HALF, HALF, pieces + 1)
    return kit.merge([kit.box((b - a, 0.3, length), 0, color).at((a + b) / 2, -0.15, z0 + length / 2)
                      for a, b in zip(edges, edges[1:])])


def markings(kit, length, z0=0.0, dash=2.4, gap=2.6, color=PAINT, edges=True):
    """Dashes between neighbouring lanes and solid lines along both edges."""
    out = []
    period = dash + gap
    for x in BETWEEN:
        for start in np.arange(z0, z0 + length - dash * 0.5, period):
            end = min(start + gap / 2 + dash, z0 + length)
            begin = start + gap / 2
            if end - begin > 0.3:
                out.append(kit.box((0.16, 0.02, end - begin), 0, color).at(x, 0.01, (begin + end) / 2))
    if edges:
        for side in (-1, 1):
            out.append(kit.box((0.2, 0.02, length), 0, color).at(side * (HALF - 0.55), 0.01, z0 + length / 2))
    return kit.merge(out)


def kerbs(kit, length, colors, z0=0.0, height=0.18, block=2.0, width=0.5, bevel=0.0):
    """Kerbs along both edges: one stone each side in the first of `colors`, its top laid with blocks of the others
    in turn, so that the rhythm flicks past at a few triangles a block."""
    out = []
    count = max(1, int(round(length / block)))
    size = length / count
    top = height - 0.02
    for side in (-1, 1):
        x = side * (HALF - width / 2)
        out.append(kit.box((width, height, length), bevel, colors[0]).at(x, top - height / 2, z0 + length / 2))
        for k in range(count):
            if k % len(colors):
                out.append(kit.box((width, 0.01, size - 0.04), 0, colors[k % len(colors)]).at(
                    x, top + 0.001, z0 + size * (k + 0.5)))
    return kit.merge(out)


def patch(kit, x, z, width, length, color):
    return kit.box((width, 0.02, length), 0, color).at(x, 0.003, z)


def manhole(kit, x, z, color="#3c404a"):
    lid = kit.cylinder(0.45, 0.03, 10, 0, color=color).at(x, 0.006, z)
    bars = [kit.box((0.62, 0.035, 0.06), 0, "#6a6f7a").at(x, 0.01, z + dz) for dz in (-0.16, 0, 0.16)]
    return kit.merge([lid] + bars)


def grate(kit, x, z, color="#2f333b"):
    """A drain grate by the kerb."""
    frame = kit.box((0.5, 0.025, 0.9), 0, color).at(x, 0.006, z)
    slots = [kit.box((0.36, 0.03, 0.05), 0, "#16181c").at(x, 0.01, z + dz) for dz in (-0.3, -0.15, 0, 0.15, 0.3)]
    return kit.merge([frame] + slots)


def crossing(kit, z, depth=3.2, color=PAINT, stripe=0.55):
    """A zebra crossing over all five lanes, its stripes along z."""
    out = []
    x = -HALF + 1.0
    while x < HALF - 1.0:
        out.append(kit.box((stripe, 0.02, depth), 0, color).at(x + stripe / 2, 0.012, z))
        x += stripe * 2
    return kit.merge(out)


def ground(kit, x0, x1, length, color, z0=0.0, top=0.0, depth=0.3):
    """A flat verge slab from x0 to x1 whose top is at `top`."""
    lo, hi = min(x0, x1), max(x0, x1)
    return kit.box((hi - lo, depth, length), 0, color).at((lo + hi) / 2, top - depth / 2, z0 + length / 2)


def wear(kit, length, color, z0=0.0):
    """Two faint tyre tracks down the middle of every lane."""
    return kit.merge([kit.box((0.7, 0.02, length), 0, color).at(lane + d, 0.002, z0 + length / 2)
                      for lane in LANES for d in (-0.85, 0.85)])


def drift(kit, x, z, width, length, color, turn=0.0):
    """A flat oval of sand, leaves or water lying on the road."""
    return kit.cylinder(0.5, 0.03, 9, 0, color=color).scaled(width, 1, length).rot(y=turn).at(x, 0.008, z)


# What the run's cameras can never see ------------------------------------------------------------------------
#
# Every camera in a run stands behind the car, 1.5 to 20 above the road and within 8 of its middle, and looks along
# +z. From there a face turned toward +z, a face turned down below 2 units, a face turned away from the road beyond
# those cameras (every camera is behind its plane), and the thin edges of paint lying on the asphalt are never in
# front of the lens; back faces are culled, so dropping them changes no pixel. The sides of joints and strips under
# 2 cm tall, wherever they lie, are under two pixels high from the nearest camera: they go too. A block is shaded with all its faces,
# so the darkening stays as it was, and only then loses those.

CAMERA_X = 8.0
CAMERA_Y = (1.5, 20.0)


def _seen(positions, triangles, turned=False):
    """A mask over `triangles` (k, 3 indices into `positions`) of the faces a run's camera can see; `turned` keeps
    the faces turned along +z too, for a piece that is also laid facing back."""
    if len(triangles) == 0:
        return np.zeros(0, bool)
    p = positions[triangles]
    n = np.cross(p[:, 1] - p[:, 0], p[:, 2] - p[:, 0])
    n /= np.maximum(np.linalg.norm(n, axis=1, keepdims=True), 1e-12)
    lo, hi = p.min(axis=1), p.max(axis=1)
    axis = 0.999
    away = (n[:, 2] > axis) & (not turned)
    under = (n[:, 1] < -axis) & (hi[:, 1] < 2.0)
    # A face whose plane has every camera behind it. Along z only a face turned forward can say so, as cameras
    # stand anywhere behind; the nearest camera to its plane is the corner of their x and y range it leans toward.
    sideways = (n[:, 2] > -1e-4) if not turned else (np.abs(n[:, 2]) < 1e-4)
    nearest = CAMERA_X * np.abs(n[:, 0]) + np.maximum(n[:, 1] * CAMERA_Y[0], n[:, 1] * CAMERA_Y[1])
    behind = sideways & (nearest < np.einsum("ij,ij->i", n, p.mean(axis=1)) - 0.05)
    upright = np.abs(n[:, 1]) < 1e-3
    paint_edge = upright & (((hi[:, 1] < 0.05) & (hi[:, 1] - lo[:, 1] < 0.036)) | (hi[:, 1] - lo[:, 1] < 0.02))
    return ~(away | under | behind | paint_edge)


def seen_model(kit, name, ao=1.0, ground=0.55, ground_height=None, one_material=True, turned=False):
    """A model for road blocks and road props: shaded like any other, then written without the faces a run never
    shows. A block is drawn with one material, so its faces go in one list, one draw; `one_material=False` keeps
    paint, glass and glow apart for a prop that has a material for each."""

    class Block(kit.Model):
        def finished(self):
            out = super().finished()
            for part, frame, s in out:
                world = s.positions @ frame[:3, :3].T + frame[:3, 3]
                s.triangles = {m: t[_seen(world, t, turned)] for m, t in s.triangles.items()}
                s.triangles = {m: t for m, t in s.triangles.items() if len(t)}
                if one_material and s.triangles:
                    s.triangles = {kit.PAINT: np.concatenate(list(s.triangles.values()))}
            return out

    return Block(name, ao, ground, ground_height)


# Paint and paving that lie on the asphalt, stacked so that no two share a height: the slab's top is 0, wear and
# patches reach 0.013, lane paint 0.02 and crossings 0.022. Depth steps of 4 mm stay apart as far as the fog's end.
JOINT_TOP = 0.004
BAND_TOP = 0.016
TICK_TOP = 0.026


def flat(kit, x0, x1, z0, z1, color, top):
    """A strip lying on the road between x0 and x1, z0 and z1, its top at `top`: only its top is ever drawn."""
    return kit.box((abs(x1 - x0), 0.01, z1 - z0), 0, color).at((x0 + x1) / 2, top - 0.005, (z0 + z1) / 2)


def joints(kit, z0, z1, step, color, width=0.06, x0=-HALF + 0.5, x1=HALF - 0.5):
    """Lines across the road every `step`: the seams of setts, slabs or deck plates."""
    return kit.merge([flat(kit, x0, x1, z - width / 2, z + width / 2, color, JOINT_TOP)
                      for z in np.arange(z0 + step / 2, z1, step)])


def side_bands(kit, z0, z1, inner, outer, color, ticks=None, tick_step=6.0):
    """A coloured lane along both edges from x = inner to outer (cycle or bus lanes), with optional pale ticks."""
    parts = [flat(kit, s * inner, s * outer, z0, z1, color, BAND_TOP) for s in (-1, 1)]
    if ticks:
        mid = (inner + outer) / 2
        for s in (-1, 1):
            parts += [flat(kit, s * mid - 0.12, s * mid + 0.12, z, z + 1.0, ticks, TICK_TOP)
                      for z in np.arange(z0 + tick_step / 2, z1 - 1.0, tick_step)]
    return kit.merge(parts)
