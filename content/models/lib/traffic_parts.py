"""Shared pieces for road traffic: bodies with arches, glass cabins, window bands, lamps, indicators and wheels.

Every vehicle faces +z with its wheels on y = 0. Parts the game drives on its own:
- `wheel_fl`, `wheel_fr`, `wheel_rl`, `wheel_rr` at their axles (extra axles are `wheel_ml`, `wheel_mr`, ...);
- `arrow_left`, `arrow_right`: the amber indicators, shown and hidden to blink before a lane change;
- `lights`: headlamps and bright tail lamps, switched on in tunnels and at night;
- `lights_stop` on trucks: the brake lights.
"""
import math

import numpy as np

TYRE = "#1c1e23"
ARCH = "#16171b"
TRIM = "#2b2e36"
CHROME = "#dfe4ec"
HEAD_OFF = "#f4f0e2"
HEAD = "#fff3c8"
TAIL = "#ff2e3a"
TAIL_OFF = "#b3222c"
AMBER = "#ffab1f"
AMBER_OFF = "#c97a16"
GLASS = "#22345a"
PLATE = "#f3efe4"


def arch(centre, half, height, bottom, flare=0.07, flat_top=False):
    """One wheel arch cut into the bottom edge of a side outline, from rear to front: five points, round enough
    at a traffic car's size, or six with a flat crown for a body whose outline runs close over the wheel."""
    if flat_top:
        return [(centre - half, bottom), (centre - half + flare, height * 0.8), (centre - half * 0.4, height),
                (centre + half * 0.4, height), (centre + half - flare, height * 0.8), (centre + half, bottom)]
    return [(centre - half, bottom), (centre - half + flare, height * 0.78), (centre, height),
            (centre + half - flare, height * 0.78), (centre + half, bottom)]


def block(kit, size, bevel, color="#cccccc"):
    """A box whose four top edges alone are chamfered by `bevel`: the edges the run's camera looks down on, at
    twenty triangles where a box bevelled all round takes forty-four."""
    hx, hy, hz = (float(v) / 2 for v in size)
    b = min(bevel, hx * 0.95, hy * 0.95, hz * 0.95)
    if b <= 0:
        return kit.box(size, 0, color)
    corners = [(sx, sz) for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    pos = [(sx * hx, -hy, sz * hz) for sx, sz in corners]
    pos += [(sx * hx, hy - b, sz * hz) for sx, sz in corners]
    pos += [(sx * (hx - b), hy, sz * (hz - b)) for sx, sz in corners]
    rings = [[0, 1, 2, 3], [8, 9, 10, 11]]
    for lo, hi in ((0, 4), (4, 8)):
        rings += [[lo + k, lo + (k + 1) % 4, hi + (k + 1) % 4, hi + k] for k in range(4)]
    pos = np.array(pos)
    tri = []
    for ring in rings:
        for k in (1, 2):
            t = [ring[0], ring[k], ring[k + 1]]
            p = pos[t]
            if np.dot(np.cross(p[1] - p[0], p[2] - p[0]), p.mean(axis=0)) < 0:
                t = t[::-1]
            tri.append(t)
    return kit.Mesh(pos, tri, color).welded()


def side_extrude(kit, outline, width, bevel, chamfered, color):
    """An outline (z, y) pushed `width` across x, with the rims of the points `chamfered` picks cut by `bevel`.

    Along the plain stretches the side runs straight from cap to cap, so a chamfer costs triangles only where
    it is wanted.
    """
    outline = np.asarray(outline, float)
    chamfered = np.asarray(chamfered, bool)
    z, y = outline[:, 0], outline[:, 1]
    if np.dot(z, np.roll(y, -1)) - np.dot(np.roll(z, -1), y) < 0:
        outline, chamfered = outline[::-1].copy(), chamfered[::-1].copy()
    half = width / 2
    bevel = min(bevel, half * 0.95)
    if bevel <= 0:
        chamfered[:] = False
    cut = np.where(chamfered[:, None], kit.inset(outline, bevel), outline)
    try:
        caps = kit.triangulate(cut)
    except ValueError:  # a chamfer that folds the outline where it meets a plain stretch: chamfer it all round
        return None
    n = len(outline)
    pos = []

    def vertex(zy, x):
        pos.append((x, zy[1], zy[0]))
        return len(pos) - 1

    rings = []  # per point: its vertex on the -x cap, the -x rim, the +x rim and the +x cap
    for i in range(n):
        a = vertex(cut[i], -half)
        if chamfered[i]:
            rings.append((a, vertex(outline[i], -half + bevel), vertex(outline[i], half - bevel), vertex(cut[i], half)))
        else:
            d = vertex(cut[i], half)
            rings.append((a, a, d, d))
    tri = []
    for i in range(n):
        j = (i + 1) % n
        for k in range(3):
            for t in ((rings[i][k], rings[j][k], rings[j][k + 1]), (rings[i][k], rings[j][k + 1], rings[i][k + 1])):
                if len(set(t)) == 3:
                    tri.append(t)
    for a, b, c in caps:
        tri.append((rings[c][0], rings[b][0], rings[a][0]))
        tri.append((rings[a][3], rings[b][3], rings[c][3]))
    return kit.Mesh(np.array(pos), tri, color).welded().outward()


def shell(kit, upper, width, color, axles, radius, bottom=0.25, half=None, height=None, bevel=0.1, arch_color=ARCH,
          flat_arches=False):
    """A body pushed across x from its outline: arches over each axle z, then `upper` from the front bottom
    corner over the top to the rear bottom corner, as (z, y)."""
    half = half or radius + 0.1
    height = height or radius * 2 + 0.1
    profile = []
    for z in sorted(axles):
        profile += arch(z, half, height, bottom, flat_top=flat_arches)
    arches = len(profile)
    profile += list(upper)
    # Only the outline above the arches is chamfered: those edges catch the light from above and from the side,
    # while a chamfer round the arches and the sills is lost in their shadow.
    # A thin panel over an arch can fold the chamfered outline into the arch; then the chamfer is made narrower,
    # or the arches are chamfered too, and failing that the whole rim.
    upper_only = [k >= arches and y > bottom + 0.2 for k, (_, y) in enumerate(profile)]
    body = (side_extrude(kit, profile, width, bevel, upper_only, color)
            or side_extrude(kit, profile, width, bevel * 0.6, upper_only, color)
            or side_extrude(kit, profile, width, bevel * 0.35, upper_only, color)
            or side_extrude(kit, profile, width, bevel, [y > bottom + 0.2 for _, y in profile], color)
            or kit.extrude(profile, width, bevel=bevel, axis="x", color=color)).flat()
    axles = np.array(sorted(axles))

    def in_arch(c, n):
        centre = axles[np.argmin(np.abs(c[:, 2:3] - axles[None, :]), axis=1)]
        near = np.hypot(c[:, 2] - centre, c[:, 1] - radius) < half + 0.12
        inward = n[:, 1] * (radius - c[:, 1]) + n[:, 2] * (centre - c[:, 2]) > 0
        return (abs(n[:, 0]) < 0.6) & ((near & inward) | (n[:, 1] < -0.7))

    return body.paint(arch_color, where=in_arch)


def cabin(kit, stations, roof_color, pillar=0.09, glass=GLASS, roof=True, a_pillars=False):
    """Glass through stations [(z, bottom half-width, top half-width, bottom y, top y)] from front to back.

    A roof slab covers the stations whose top is highest and pillars run down the back glass, the end the run's
    camera sees; `a_pillars` adds them up the screen too.
    """
    def section(b, t, by, ty):
        return [(-b, by), (b, by), (t, ty - 0.04), (t * 0.85, ty), (-t * 0.85, ty), (-t, ty - 0.04)]

    parts = [kit.loft([(z, section(b, t, by, ty)) for z, b, t, by, ty in stations]).glass(glass)]
    top_y = max(s[4] for s in stations)
    top = [s for s in stations if s[4] > top_y - 0.02]
    if roof and len(top) >= 2:
        z0, z1 = max(s[0] for s in top), min(s[0] for s in top)
        t = min(s[2] for s in top)
        parts.append(block(kit, (t * 2 + 0.04, 0.1, z0 - z1 + 0.08), 0.035, roof_color).at(0, top_y + 0.03, (z0 + z1) / 2))
    for side in (-1, 1):
        for (z0, b0, t0, by0, ty0), (z1, b1, t1, by1, ty1) in zip(stations, stations[1:]):
            if ty1 > ty0 + 0.1 and a_pillars:  # the screen rises to the roof: an A pillar
                parts.append(kit.bar((side * b0, by0 + 0.02, z0), (side * t1 * 0.98, ty1, z1), pillar, color=roof_color))
            elif ty0 > ty1 + 0.1:  # the back glass falls: a C pillar
                parts.append(kit.bar((side * t0 * 0.98, ty0, z0), (side * b1, by1 + 0.02, z1), pillar * 1.5, pillar,
                                     color=roof_color))
    return kit.merge(parts)


def face(kit, size, axis="z", facing=1, color="#cccccc"):
    """A flat quad of `size` = (extent along the first, extent along the second of the other two axes, taken in
    turn x, y, z after `axis`), centred on the origin and looking along +`axis` (facing 1) or its opposite: a
    window, a stripe or a panel laid on a body at two triangles, where a thin box takes ten or twelve."""
    k = "xyz".index(axis)
    u, v = (k + 1) % 3, (k + 2) % 3
    a, b = size[0] / 2, size[1] / 2
    pos = []
    for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        point = [0.0, 0.0, 0.0]
        point[u], point[v] = su * a, sv * b
        pos.append(point)
    tri = [(0, 1, 2), (0, 2, 3)] if facing > 0 else [(0, 2, 1), (0, 3, 2)]
    return kit.Mesh(pos, tri, color)


def hoop(kit, radius, depth, segments=8, color="#cccccc"):
    """The open side of a drum about z: a band round a tank or a barrel, whose ends would lie inside it. Its
    corners line up with those of a `kit.cylinder(..., segments, axis="z")` of the same segments."""
    pos = []
    for k in range(segments):
        a = math.pi / 2 + 2 * math.pi * k / segments
        for z in (-depth / 2, depth / 2):
            pos.append((radius * math.cos(a), radius * math.sin(a), z))
    tri = []
    for k in range(segments):
        a0, a1, b0, b1 = 2 * k, 2 * k + 1, 2 * ((k + 1) % segments), 2 * ((k + 1) % segments) + 1
        tri += [(a0, b0, b1), (a0, b1, a1)]
    return kit.Mesh(pos, tri, color)


def band(kit, z0, z1, y0, y1, x, glass=GLASS, posts=(), post_color=TRIM, depth=0.05):
    """Side windows of a boxy body: a glass strip laid `depth` / 2 proud of both sides at |x|, with posts over it."""
    parts = []
    for side in (-1, 1):
        parts.append(face(kit, (y1 - y0, abs(z1 - z0)), "x", side).glass(glass)
                     .at(side * (x + depth / 2), (y0 + y1) / 2, (z0 + z1) / 2))
        for z in posts:
            parts.append(face(kit, (y1 - y0 + 0.02, 0.1), "x", side, post_color)
                         .at(side * (x + depth / 2 + 0.015), (y0 + y1) / 2, z))
    return kit.merge(parts)


def pane(kit, width, height, z, y, facing=1, glass=GLASS, tilt=0.0, depth=0.05):
    """A flat window on a front (facing 1) or back (facing -1) face, tilted back by `tilt` degrees."""
    return (lens(kit, width, height, facing).glass(glass).at(0, 0, facing * depth / 2).rot(x=-tilt * facing)
            .at(0, y, z))


def bumpers(kit, width, front, rear, y=0.38, height=0.24, depth=0.26, color=TRIM, plate=True):
    """Front and rear bumpers, with a plate at the back."""
    parts = [block(kit, (width, height, depth), 0.07, color).at(0, y, front),
             block(kit, (width, height, depth), 0.07, color).at(0, y, rear)]
    if plate:
        parts.append(lens(kit, 0.46, 0.15, -1).paint(PLATE).at(0, y + height / 2 + 0.1, rear - depth / 2 + 0.04))
    return kit.merge(parts)


def lens(kit, width, height, facing=1, sides=4):
    """A flat lamp face looking along +z (facing 1) or -z, centred on the origin: a quad, or a round one of
    `width` across with `sides` corners (6 or more). A lamp reads by its face alone, at two or four triangles."""
    if sides >= 5:
        r = width / 2
        step = 360 / sides
        pos = [(r * math.cos(math.radians(90 - step / 2 + step * k)), r * math.sin(math.radians(90 - step / 2 + step * k)),
                0) for k in range(sides)]
        tri = [(0, k, k + 1) for k in range(1, sides - 1)]
    else:
        w, h = width / 2, height / 2
        pos = [(-w, -h, 0), (w, -h, 0), (w, h, 0), (-w, h, 0)]
        tri = [(0, 1, 2), (0, 2, 3)]
    mesh = kit.Mesh(pos, tri)
    return mesh if facing > 0 else mesh.rot(y=180)


def _facing(z, facing):
    return facing if facing is not None else (1 if z >= 0 else -1)


def lamp_pair(kit, size, spread, y, z, color, material="paint", facing=None):
    """Two lamp faces at x = ±spread, where the face of a lamp box of `size` centred at z would be (a hair proud,
    so that it never fights the body behind it); material "glow" makes them shine. They look along +z at the front
    (z > 0) and -z at the back unless `facing` says otherwise."""
    facing = _facing(z, facing)
    parts = []
    for side in (-1, 1):
        face = lens(kit, size[0], size[1], facing)
        face = face.glow(color) if material == "glow" else face.paint(color)
        parts.append(face.at(side * spread, y, z + facing * (size[2] / 2 + 0.01)))
    return kit.merge(parts)


def round_pair(kit, radius, spread, y, z, color, facing=1, ring=CHROME, material="paint"):
    """Two round lamps in chrome rings facing +z (facing 1) or -z: a hexagonal lens on a wider chrome one."""
    parts = []
    for side in (-1, 1):
        bezel = lens(kit, radius * 2.3, 0, facing, sides=6).paint(ring)
        face = lens(kit, radius * 2, 0, facing, sides=6)
        face = face.glow(color) if material == "glow" else face.paint(color)
        parts.append(bezel.at(side * spread, y, z + facing * 0.05))
        parts.append(face.at(side * spread, y, z + facing * 0.065))
    return kit.merge(parts)


def lights(model, kit, head, tail, head_round=None):
    """The part `lights`: shining lenses laid just over the unlit ones of the body.

    `head` and `tail` are (size, spread, y, z) as given to `lamp_pair`; `head_round` is (radius, spread, y, z) as
    given to `round_pair`.
    """
    parts = []
    if head_round:
        r, spread, y, z = head_round
        parts.append(kit.merge([lens(kit, r * 1.8, 0, 1, sides=6).glow(HEAD).at(s * spread, y, z + 0.08)
                                for s in (-1, 1)]))
    elif head:
        size, spread, y, z = head
        parts.append(lamp_pair(kit, (size[0] * 0.9, size[1] * 0.8, size[2] + 0.03), spread, y, z, HEAD, "glow", 1))
    if tail:
        size, spread, y, z = tail
        parts.append(lamp_pair(kit, (size[0] * 0.9, size[1] * 0.8, size[2] + 0.03), spread, y, z, TAIL, "glow", -1))
    model.add("lights", kit.merge(parts))


def indicators(model, kit, spread, y, rear, front=None, size=(0.14, 0.1, 0.06), front_y=None, front_spread=None,
               dull_rear=True):
    """Amber corner lamps: the shining `arrow_left` / `arrow_right` parts front and back, and dull lenses for the
    body at the back, the end the run's camera follows (left out where the tail lamps already fill the corner)."""
    dull = []
    fy = y if front_y is None else front_y
    fx = spread if front_spread is None else front_spread
    for name, side in (("arrow_left", -1), ("arrow_right", 1)):
        lit = [lens(kit, size[0] * 0.9, size[1] * 0.85, -1).glow(AMBER).at(side * spread, y, rear - size[2] / 2 - 0.025)]
        if dull_rear:
            dull.append(lens(kit, size[0], size[1], -1).paint(AMBER_OFF).at(side * spread, y, rear - size[2] / 2 - 0.01))
        if front is not None:
            lit.append(lens(kit, size[0] * 0.9, size[1] * 0.85, 1).glow(AMBER).at(side * fx, fy, front + size[2] / 2 + 0.025))
        model.add(name, kit.merge(lit))
    return kit.merge(dull)


def wheels(model, kit, radius, width, x, axles, rim="#dfe3ea", segments=6, hub=None, tyre=TYRE):
    """Wheels at x = ±x on each axle z, as parts wheel_fl/fr (front), wheel_rl/rr (rear), wheel_ml/mr, wheel_nl/nr."""
    axles = sorted(axles, reverse=True)
    names = ["f"] + [chr(ord("m") + i) for i in range(len(axles) - 2)] + ["r"] if len(axles) > 1 else ["f"]
    for key, z in zip(names, axles):
        wheel = kit.wheel(radius, width, tyre=tyre, rim=rim, hub=hub or rim, segments=segments, detail=False)
        model.add(f"wheel_{key}l", wheel.mirrored("x"), at=(-x, radius, z))
        model.add(f"wheel_{key}r", wheel, at=(x, radius, z))


def stripe(kit, points, x, width, color, lift=0.012, height=0.03):
    """A flat stripe laid along a top line [(z, y), ...] at x (both sides when x is not 0)."""
    out = []
    for xx in ((x,) if x == 0 else (-x, x)):
        for (z0, y0), (z1, y1) in zip(points, points[1:]):
            out.append(kit.bar((xx, y0 + lift, z0), (xx, y1 + lift, z1), width, height, color=color))
    return kit.merge(out)


def mirrors(kit, x, y, z, color):
    return kit.merge([kit.box((0.16, 0.12, 0.08), 0, color).at(s * x, y, z) for s in (-1, 1)])


# What the run's camera never shows of a vehicle. It looks from behind and above, and oncoming cars are turned
# about, so fronts, backs and both sides are all seen; what is never seen is a face buried in a solid of the body
# (the back of a lamp, a bumper or a mirror against the shell, the foot of the cabin) and the flat underside of
# anything but the shell's floor, which a wreck thrown over by a blast still shows. Wheels turn, and keep all.

_RAY = np.array([0.5731, 0.7113, 0.4072])  # an odd direction, so that rays run along no edge or face
_LAMPS = ("lights", "arrow_", "lights_stop")


def _closed_solids(positions, triangles):
    """The closed pieces of a mesh as a list of triangle index arrays; open pieces are left out."""
    parent = np.arange(len(positions))

    def root(v):
        while parent[v] != v:
            parent[v] = parent[parent[v]]
            v = parent[v]
        return v

    for a, b, c in triangles.tolist():
        ra, rb, rc = root(a), root(b), root(c)
        parent[rb] = ra
        parent[root(rc)] = ra
    owner = np.array([root(t[0]) for t in triangles.tolist()])
    welded = np.unique(np.round(positions * 1e4), axis=0, return_inverse=True)[1].reshape(-1)
    solids = []
    for piece in np.unique(owner):
        tris = np.flatnonzero(owner == piece)
        w = welded[triangles[tris]]
        edges = np.sort(np.concatenate([w[:, [0, 1]], w[:, [1, 2]], w[:, [2, 0]]]), axis=1)
        _, counts = np.unique(edges, axis=0, return_counts=True)
        if len(tris) >= 4 and np.all(counts == 2):
            solids.append(tris)
    return solids


def _inside(points, corners, solid_of, solids):
    """For each point, a bool per solid: whether it lies inside it (an odd number of crossings along `_RAY`)."""
    a, b, c = corners[:, 0], corners[:, 1], corners[:, 2]
    e1, e2 = b - a, c - a
    h = np.cross(_RAY, e2)
    det = np.einsum("ij,ij->i", e1, h)
    ok = np.abs(det) > 1e-12
    inv = np.where(ok, 1.0 / np.where(ok, det, 1.0), 0.0)
    s = points[:, None, :] - a[None]
    u = np.einsum("pij,ij->pi", s, h) * inv
    q = np.cross(s, e1[None])
    v = np.einsum("j,pij->pi", _RAY, q) * inv
    t = np.einsum("pij,ij->pi", q, e2) * inv
    hit = ok & (u >= 0) & (v >= 0) & (u + v <= 1) & (t > 1e-9)
    counts = hit.astype(np.int64) @ np.eye(solids)[solid_of].astype(np.int64)
    return counts % 2 == 1


def _buried(corners, solids_corners, solid_of, solids):
    """A mask over faces (k, 3, 3) whose every sample point sits just outside them and inside one same solid."""
    if len(corners) == 0 or solids == 0:
        return np.zeros(len(corners), bool)
    n = np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0])
    n /= np.maximum(np.linalg.norm(n, axis=1, keepdims=True), 1e-12)
    mid = corners.mean(axis=1, keepdims=True)
    edges = (corners + np.roll(corners, -1, axis=1)) / 2
    samples = np.concatenate([mid, mid + (corners - mid) * 0.97, mid + (edges - mid) * 0.97], axis=1)
    samples = samples + n[:, None, :] * 2e-3
    inside = _inside(samples.reshape(-1, 3), solids_corners, solid_of, solids)
    inside = inside.reshape(len(corners), 7, solids)
    return inside.all(axis=1).any(axis=1)


class _Vehicle:
    """Mixed into the kit's model: written without the faces the run never shows, shaded as if they were there."""

    body_name = "body"

    def finished(self):
        out = super().finished()
        body = next(((p, f) for p, f in self.parts() if p.name == self.body_name), None)
        if body is None:
            return out
        part, frame = body
        world = part.mesh.pos @ frame[:3, :3].T + frame[:3, 3]
        pieces = _closed_solids(world, part.mesh.tri)
        occluders = np.concatenate(pieces) if pieces else np.zeros(0, np.int64)
        solid_of = np.concatenate([np.full(len(t), i) for i, t in enumerate(pieces)] or [occluders])
        occluder_corners = world[part.mesh.tri[occluders]]
        # The floor is the solid with the most ground beneath it: the shell, whose underside stays.
        face_n = part.mesh.face_normals(unit=False) @ frame[:3, :3].T
        down_area = [np.linalg.norm(face_n[t], axis=1)[face_n[t][:, 1] < 0].sum() for t in pieces]
        floor = set(pieces[int(np.argmax(down_area))].tolist()) if pieces else set()
        for part, frame, s in out:
            points = s.positions @ frame[:3, :3].T + frame[:3, 3]
            static = part.name == self.body_name or part.name.startswith(_LAMPS)
            kept = {}
            for m, t in s.triangles.items():
                c = points[t]
                n = np.cross(c[:, 1] - c[:, 0], c[:, 2] - c[:, 0])
                n /= np.maximum(np.linalg.norm(n, axis=1, keepdims=True), 1e-12)
                drop = np.zeros(len(t), bool)
                if static:
                    down = n[:, 1] < -0.999
                    if part.name == self.body_name:
                        faces = np.flatnonzero(part.mesh.mat == m)
                        down &= ~np.isin(faces, list(floor))
                    drop |= down | _buried(c, occluder_corners, solid_of, len(pieces))
                if np.any(~drop):
                    kept[m] = t[~drop]
            s.triangles = kept
            if getattr(self, "glass_as_paint", False) and 1 in kept:
                _paint_glass(s)
        return out


# The windows' material only tints them; a vehicle drawn in traffic by the dozen carries that tint in its vertices
# instead, so its glass and paint go in one draw.
GLASS_TINT = np.array([0xD8, 0xE6, 0xFF]) / 255.0


def _paint_glass(s):
    glass = s.triangles.pop(1)
    corners = np.unique(glass)
    s.colors[corners] = s.colors[corners] * GLASS_TINT
    s.triangles[0] = np.concatenate([s.triangles[0], glass]) if 0 in s.triangles else glass
    s.triangles = dict(sorted(s.triangles.items()))


def in_traffic(model):
    """Marks a finished vehicle model as road traffic: its windows are written as tinted paint (see GLASS_TINT), so
    its prefab lists two materials, paint and glow."""
    model.glass_as_paint = True
    return model


def model(kit, name, ground=0.7, body="body"):
    """A vehicle's root model, named `name`, whose fixed shell is the part `body`."""
    shown = type("Vehicle", (_Vehicle, kit.Model), {"body_name": body})
    return shown(name, 1.0, ground, None)


class Build:
    """A vehicle under construction: body pieces gathered into the part `body`, moving parts added as they come."""

    def __init__(self, kit, name, ground=0.7):
        self.kit = kit
        self.model = model(kit, name, ground=ground)
        self.body = []

    def add(self, *meshes):
        self.body += [m for m in meshes if m is not None]
        return self

    def finish(self, name="body"):
        self.model.body_name = name
        self.model.add(name, self.kit.merge(self.body))
        return self.model


def car(kit, name, *, length, width, radius, wheelbase, body, roof=None, rim=CHROME, trim=TRIM, bumper=TRIM,
        nose=0.62, hood=0.86, deck=0.9, cab=(0.5, -1.0), roof_y=1.5, rake=(0.6, 0.35), bottom=0.26,
        tail_drop=0.1, round_head=False, glass=GLASS, axle_x=None, wheel_width=0.3, offset=0.0, pillar=0.09,
        bevel=0.1, tail_size=(0.34, 0.18, 0.08), head_size=(0.36, 0.14, 0.08)):
    """A car with a bonnet, a glass cabin and a boot, from a handful of measures; returns a `Build`.

    `cab` is where the windscreen and the back glass meet the belt (z), `rake` how far each leans in, `offset`
    moves the axles forward (+) or back along the body.
    """
    f, r = length / 2, -length / 2
    roof = roof or body
    cf, cr = cab
    belt_f = hood + 0.04
    upper = [(f - 0.12, bottom), (f, bottom + 0.12), (f + 0.01, nose), (f - 0.3, hood), (cf, belt_f), (cr, deck + 0.02),
             (r + 0.22, deck), (r, deck - tail_drop), (r - 0.01, bottom + 0.12), (r + 0.12, bottom)]
    axles = (-wheelbase / 2 + offset, wheelbase / 2 + offset)
    b = Build(kit, name)
    hw = width / 2 - 0.09
    shell_mesh = shell(kit, upper, width, body, axles, radius, bottom=bottom, bevel=bevel)
    cab_mesh = cabin(kit, [(cf + 0.02, hw, hw - 0.03, belt_f - 0.04, belt_f + 0.02),
                           (cf - rake[0], hw - 0.02, hw - 0.17, belt_f - 0.04, roof_y),
                           (cr + rake[1], hw - 0.02, hw - 0.17, deck - 0.02, roof_y),
                           (cr - 0.02, hw, hw - 0.04, deck - 0.02, deck + 0.05)], roof, pillar=pillar, glass=glass)
    tail_y = deck - tail_drop - tail_size[1] / 2 - 0.06
    head_y = nose - head_size[1] / 2 - 0.06
    spread = width / 2 - 0.28
    b.add(shell_mesh, cab_mesh, bumpers(kit, width + 0.04, f - 0.02, r + 0.02, y=bottom + 0.1, color=bumper))
    if round_head:
        b.add(round_pair(kit, 0.13, spread, head_y, f - 0.02, HEAD_OFF))
        lights(b.model, kit, None, (tail_size, spread, tail_y, r), head_round=(0.13, spread, head_y, f - 0.02))
    else:
        b.add(lamp_pair(kit, head_size, spread, head_y, f - 0.03, HEAD_OFF))
        lights(b.model, kit, (head_size, spread, head_y, f - 0.03), (tail_size, spread, tail_y, r))
    b.add(lamp_pair(kit, tail_size, spread, tail_y, r + 0.02, TAIL_OFF))
    b.add(indicators(b.model, kit, width / 2 - 0.1, tail_y, r + 0.02, f - 0.03, size=(0.1, 0.1, 0.06), dull_rear=False))
    wheels(b.model, kit, radius, wheel_width, axle_x or width / 2 - 0.15, axles, rim=rim)
    b.dims = dict(front=f, rear=r, roof=roof_y, deck=deck, hood=hood, cab=cab, width=width, tail_y=tail_y,
                  axles=axles, belt=belt_f, bottom=bottom)
    return b


def boxy(kit, name, *, length, width, height, radius, axles, body, nose=0.0, nose_y=1.0, screen=0.5, rim=CHROME,
         bumper=TRIM, windows=None, posts=(), glass=GLASS, bottom=0.28, accent=None, accent_y=(0.0, 0.0), bevel=0.12,
         back_glass=True, axle_x=None, wheel_width=0.32, head_z=None):
    """A van, bus or lorry body: an optional bonnet `nose` long and `nose_y` high, a windscreen leaning back
    `screen` units, a flat roof at `height`; side `windows` are (z0, z1, y0, y1). `head_z` moves the headlamps
    and front indicators forward onto a cab built over the front. Returns a `Build`."""
    f, r = length / 2, -length / 2
    front = f - nose
    upper = [(f - 0.1, bottom), (f, bottom + 0.14)]
    if nose > 0:
        upper += [(f + 0.01, nose_y - 0.12), (f - 0.2, nose_y), (front, nose_y + 0.06), (front - screen, height - 0.12),
                  (front - screen - 0.2, height)]
    else:
        upper += [(f + 0.01, height * 0.5), (f - screen, height - 0.15), (f - screen - 0.15, height)]
    upper += [(r + 0.12, height), (r, height - 0.12), (r, bottom + 0.14), (r + 0.1, bottom)]
    b = Build(kit, name)
    shell_mesh = shell(kit, upper, width, body, axles, radius, bottom=bottom, bevel=bevel)
    b.add(shell_mesh)
    if accent:  # a painted belt laid round the flanks and the back
        h, y = accent_y[1] - accent_y[0], sum(accent_y) / 2
        for side in (-1, 1):
            b.add(face(kit, (h, length - 0.3), "x", side, accent).at(side * (width / 2 + 0.012), y, 0))
        b.add(face(kit, (width - 0.1, h), "z", -1, accent).at(0, y, r - 0.012))
    base = nose_y + 0.06 if nose > 0 else height * 0.5
    z_base = front if nose > 0 else f

    run, rise = screen, height - 0.12 - base
    tilt = math.degrees(math.atan2(run, rise))
    b.add(pane(kit, width - 0.3, math.hypot(run, rise) * 0.86, z_base - run / 2 + 0.04, base + rise / 2, tilt=tilt,
               glass=glass))
    if windows:
        z0, z1, y0, y1 = windows
        b.add(band(kit, z0, z1, y0, y1, width / 2 + 0.005, posts=posts, glass=glass))
    if back_glass:
        b.add(pane(kit, width - 0.5, (height - bottom) * 0.28, r - 0.01, height - (height - bottom) * 0.25, facing=-1,
                   glass=glass))
    b.add(bumpers(kit, width + 0.04, f - 0.02, r + 0.02, y=bottom + 0.1, color=bumper))
    head_z = f - 0.02 if head_z is None else head_z
    head = ((0.34, 0.16, 0.08), width / 2 - 0.3, (nose_y if nose > 0 else 0.9) - 0.18, head_z)
    tail = ((0.2, 0.36, 0.08), width / 2 - 0.16, bottom + 0.55, r + 0.02)
    b.add(lamp_pair(kit, *head[:1], head[1], head[2], head[3], HEAD_OFF))
    b.add(lamp_pair(kit, *tail[:1], tail[1], tail[2], tail[3], TAIL_OFF))
    lights(b.model, kit, head, tail)
    b.add(indicators(b.model, kit, width / 2 - 0.16, bottom + 0.9, r + 0.02, head_z, size=(0.16, 0.12, 0.06),
                     front_y=head[2], front_spread=width / 2 - 0.1))
    b.add(mirrors(kit, width / 2 + 0.08, base + 0.3, z_base - 0.1, TRIM))
    wheels(b.model, kit, radius, wheel_width, axle_x or width / 2 - 0.18, axles, rim=rim)
    b.dims = dict(front=f, rear=r, height=height, width=width, bottom=bottom, nose_y=nose_y, cab=front)
    return b
