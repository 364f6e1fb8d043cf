"""Closed solids with bevelled edges, centred on the origin unless said otherwise."""
import itertools
import math

import numpy as np

from .mesh import Mesh


def _quads(rings, closed=True):
    """Triangles joining consecutive rings of equal length (ring k before ring k + 1)."""
    rings = np.asarray(rings)
    count, width = rings.shape
    tri = []
    for k in range(count - 1):
        for i in range(width if closed else width - 1):
            a, b = rings[k, i], rings[k, (i + 1) % width]
            c, d = rings[k + 1, (i + 1) % width], rings[k + 1, i]
            tri += [(a, b, c), (a, c, d)]
    return tri


def _polygon_area(points):
    x, y = points[:, 0], points[:, 1]
    return 0.5 * float(np.dot(x, np.roll(y, -1)) - np.dot(np.roll(x, -1), y))


def triangulate(points):
    """Ear clipping of a simple polygon given counter-clockwise; returns index triples, counter-clockwise."""
    points = np.asarray(points, float)
    remaining = list(range(len(points)))
    out = []

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    guard = 0
    while len(remaining) > 3 and guard < 10000:
        guard += 1
        for k in range(len(remaining)):
            i, j, n = remaining[k - 1], remaining[k], remaining[(k + 1) % len(remaining)]
            a, b, c = points[i], points[j], points[n]
            if cross(a, b, c) <= 1e-12:
                continue
            inside = False
            for m in remaining:
                if m in (i, j, n):
                    continue
                p = points[m]
                if cross(a, b, p) >= -1e-12 and cross(b, c, p) >= -1e-12 and cross(c, a, p) >= -1e-12:
                    inside = True
                    break
            if not inside:
                out.append((i, j, n))
                remaining.pop(k)
                break
        else:
            raise ValueError("polygon is not simple: no ear to clip")
    out.append(tuple(remaining))
    return out


def inset(points, distance):
    """The polygon moved inward by `distance` along its mitred edge normals (counter-clockwise input)."""
    points = np.asarray(points, float)
    if distance == 0:
        return points.copy()
    prev_edge = points - np.roll(points, 1, axis=0)
    next_edge = np.roll(points, -1, axis=0) - points

    def normal(edge):
        n = np.stack([-edge[:, 1], edge[:, 0]], axis=1)
        return n / np.maximum(np.linalg.norm(n, axis=1, keepdims=True), 1e-12)

    n1, n2 = normal(prev_edge), normal(next_edge)
    bisector = n1 + n2
    bisector /= np.maximum(np.linalg.norm(bisector, axis=1, keepdims=True), 1e-12)
    cosine = np.maximum(np.einsum("ij,ij->i", bisector, n1), 0.35)
    return points + bisector * (distance / cosine)[:, None]


def _ccw(points):
    points = np.asarray(points, float)
    return points if _polygon_area(points) > 0 else points[::-1].copy()


_AXES = {"z": (0, 1, 2), "x": (2, 1, 0), "y": (0, 2, 1)}


def _place(local, axis):
    """Maps (u, v, w) made along z to the axis named, where the profile is drawn in the other two."""
    order = _AXES[axis]
    out = np.zeros_like(local)
    for source, target in enumerate(order):
        out[:, target] = local[:, source]
    return out


def extrude(profile, depth, bevel=0.0, axis="z", color="#cccccc"):
    """A 2D outline pushed `depth` along `axis`, its two cap rims chamfered by `bevel`.

    The outline is (x, y) for axis z, (z, y) for axis x and (x, z) for axis y.
    """
    profile = _ccw(profile)
    half = depth / 2.0
    bevel = min(bevel, half * 0.95)
    if bevel > 0:
        shapes = [(inset(profile, bevel), -half), (profile, -half + bevel), (profile, half - bevel), (inset(profile, bevel), half)]
    else:
        shapes = [(profile, -half), (profile, half)]
    n = len(profile)
    pos = np.concatenate([np.column_stack([shape, np.full(n, z)]) for shape, z in shapes])
    rings = np.arange(len(shapes) * n).reshape(len(shapes), n)
    tri = _quads(rings)
    caps = triangulate(profile)
    last = (len(shapes) - 1) * n
    tri += [(c, b, a) for a, b, c in caps]
    tri += [(a + last, b + last, c + last) for a, b, c in caps]
    return Mesh(_place(pos, axis), tri, color).welded().outward()


def loft(sections, color="#cccccc"):
    """A solid through cross-sections [(z, outline in (x, y)), ...] of equal point counts, capped at both ends."""
    sections = sorted(sections, key=lambda s: s[0])
    shapes = [_ccw(outline) for _, outline in sections]
    n = len(shapes[0])
    if any(len(s) != n for s in shapes):
        raise ValueError("loft sections need the same number of points")
    pos = np.concatenate([np.column_stack([shape, np.full(n, z)]) for shape, (z, _) in zip(shapes, sections)])
    rings = np.arange(len(shapes) * n).reshape(len(shapes), n)
    tri = _quads(rings)
    last = (len(shapes) - 1) * n
    tri += [(c, b, a) for a, b, c in triangulate(shapes[0])]
    tri += [(a + last, b + last, c + last) for a, b, c in triangulate(shapes[-1])]
    return Mesh(pos, tri, color).welded().outward()


def lathe(profile, segments=16, color="#cccccc"):
    """A solid of revolution about +y through (radius, height) points, bottom to top; radius 0 closes a pole."""
    profile = np.asarray(profile, float)
    angles = np.linspace(0, 2 * math.pi, segments, endpoint=False)
    pos = []
    for r, y in profile:
        pos += [(r * math.sin(a), y, r * math.cos(a)) for a in angles]
    rings = np.arange(len(profile) * segments).reshape(len(profile), segments)
    tri = _quads(rings)
    mesh = Mesh(np.array(pos), tri, color).welded()
    return mesh.outward()


def circle(radius, segments=16, start=0.0):
    angles = start + np.linspace(0, 2 * math.pi, segments, endpoint=False)
    return np.column_stack([radius * np.cos(angles), radius * np.sin(angles)])


def rounded_rect(width, height, radius, segments=2):
    """A counter-clockwise outline of a rectangle with rounded corners, centred on the origin."""
    radius = min(radius, width / 2 * 0.999, height / 2 * 0.999)
    out = []
    for cx, cy, start in ((1, 1, 0), (-1, 1, 90), (-1, -1, 180), (1, -1, 270)):
        centre = (cx * (width / 2 - radius), cy * (height / 2 - radius))
        for k in range(segments + 1):
            a = math.radians(start + 90 * k / segments)
            out.append((centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a)))
    return np.array(out)


def box(size, bevel=0.0, color="#cccccc"):
    """A box of `size` (x, y, z) whose twelve edges are cut by one chamfer of `bevel`."""
    h = np.asarray(size, float) / 2.0
    b = min(bevel, float(h.min()) * 0.999)
    inner = h - b
    index = {}
    pos = []
    for signs in itertools.product((-1, 1), repeat=3):
        for axis in range(3):
            p = np.array(signs, float) * inner
            p[axis] = signs[axis] * h[axis]
            index[signs, axis] = len(pos)
            pos.append(p)
    polys = []
    for axis in range(3):
        a, c = (axis + 1) % 3, (axis + 2) % 3
        for s in (-1, 1):
            ring = []
            for sa, sc in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                signs = [0, 0, 0]
                signs[axis], signs[a], signs[c] = s, sa, sc
                ring.append(index[tuple(signs), axis])
            polys.append(ring)
    for along in range(3):
        a, c = (along + 1) % 3, (along + 2) % 3
        for sa, sc in itertools.product((-1, 1), repeat=2):
            def corner(sign, face):
                signs = [0, 0, 0]
                signs[along], signs[a], signs[c] = sign, sa, sc
                return index[tuple(signs), face]

            polys.append([corner(-1, a), corner(1, a), corner(1, c), corner(-1, c)])
    for signs in itertools.product((-1, 1), repeat=3):
        polys.append([index[signs, 0], index[signs, 1], index[signs, 2]])
    return _convex(np.array(pos), polys, color)


def _convex(pos, polys, color):
    """Fans each polygon and turns every triangle to face away from the origin (a convex solid around it)."""
    tri = []
    for ring in polys:
        for k in range(1, len(ring) - 1):
            t = [ring[0], ring[k], ring[k + 1]]
            p = pos[t]
            if np.dot(np.cross(p[1] - p[0], p[2] - p[0]), p.mean(axis=0)) < 0:
                t = t[::-1]
            tri.append(t)
    return Mesh(pos, tri, color).welded()


def rounded_box(size, radius, segments=1, color="#cccccc"):
    """A box with edges rounded to `radius` in 2 * `segments` steps per quarter turn."""
    h = np.asarray(size, float) / 2.0
    r = min(radius, float(h.min()) * 0.999)
    inner = h - r
    steps = [(-1, math.radians(45 * (1 - k / segments))) for k in range(segments + 1)]
    steps += [(1, math.radians(45 * k / segments)) for k in range(segments + 1)]
    pos, tri = [], []
    for axis in range(3):
        a, c = (axis + 1) % 3, (axis + 2) % 3
        for s in (-1, 1):
            base = len(pos)
            for side_a, angle_a in steps:
                for side_c, angle_c in steps:
                    n = np.zeros(3)
                    n[axis], n[a], n[c] = s, side_a * math.tan(angle_a), side_c * math.tan(angle_c)
                    q = np.zeros(3)
                    q[axis], q[a], q[c] = s * inner[axis], side_a * inner[a], side_c * inner[c]
                    pos.append(q + r * n / np.linalg.norm(n))
            width = len(steps)
            grid = base + np.arange(width * width).reshape(width, width)
            for i in range(width - 1):
                for j in range(width - 1):
                    tri += [(grid[i, j], grid[i + 1, j], grid[i + 1, j + 1]), (grid[i, j], grid[i + 1, j + 1], grid[i, j + 1])]
    mesh = Mesh(np.array(pos), tri, color)
    # Each face is wound by its own axis order; turn the ones that face inward.
    flip = np.einsum("ij,ij->i", mesh.face_normals(unit=False), mesh.centroids()) < 0
    mesh.tri[flip] = mesh.tri[flip][:, ::-1]
    return mesh.welded()


def cylinder(radius, depth, segments=16, bevel=0.0, axis="y", color="#cccccc"):
    """A drum of `depth` along `axis`, its cap rims chamfered by `bevel`."""
    h = depth / 2.0
    b = min(bevel, h * 0.95, radius * 0.95)
    profile = [(0, -h), (radius - b, -h), (radius, -h + b), (radius, h - b), (radius - b, h), (0, h)] if b > 0 else [
        (0, -h), (radius, -h), (radius, h), (0, h)]
    return _along(lathe(profile, segments, color), axis)


def _along(mesh, axis):
    """Turns a solid built about +y to lie about `axis`."""
    return {"y": mesh, "x": mesh.rot(z=-90), "z": mesh.rot(x=90)}[axis]


def capsule(radius, length, segments=12, rings=3, axis="y", color="#cccccc"):
    """A cylinder of total `length` along `axis` with round ends."""
    half = max(length / 2.0 - radius, 0.0)
    profile = [(0, -half - radius)]
    for k in range(1, rings + 1):
        a = math.radians(90 * (1 - k / rings))
        profile.append((radius * math.cos(a), -half - radius * math.sin(a)))
    for k in range(rings + 1):
        a = math.radians(90 * k / rings)
        profile.append((radius * math.cos(a), half + radius * math.sin(a)))
    profile.append((0, half + radius))
    profile = _dedupe(profile)
    return _along(lathe(profile, segments, color), axis)


def sphere(radius, segments=12, rings=6, color="#cccccc"):
    profile = [(radius * math.sin(math.pi * k / rings), -radius * math.cos(math.pi * k / rings)) for k in range(rings + 1)]
    return lathe(profile, segments, color)


def _dedupe(points):
    out = []
    for p in points:
        if not out or abs(out[-1][0] - p[0]) + abs(out[-1][1] - p[1]) > 1e-9:
            out.append(p)
    return out


def wedge(size, front_height, bevel=0.0, color="#cccccc"):
    """A box of `size` whose top slopes down toward +z, to `front_height` at the front face."""
    w, h, d = size
    profile = [(-d / 2, 0), (d / 2, 0), (d / 2, front_height), (-d / 2, h)]
    return extrude(profile, w, bevel, axis="x", color=color).at(0, -h / 2, 0)


def bar(start, end, width, height=None, bevel=0.0, color="#cccccc"):
    """A box from `start` to `end` (its length), `width` across and `height` up: pillars, rails, struts."""
    start, end = np.asarray(start, float), np.asarray(end, float)
    along = end - start
    length = float(np.linalg.norm(along))
    z = along / length
    up = np.array([0.0, 1.0, 0.0]) if abs(z[1]) < 0.95 else np.array([1.0, 0.0, 0.0])
    x = np.cross(up, z)
    x /= np.linalg.norm(x)
    y = np.cross(z, x)
    mesh = box((width, width if height is None else height, length), bevel, color)
    mesh.pos = mesh.pos @ np.column_stack([x, y, z]).T + (start + end) / 2
    return mesh


def wheel(radius, width, tyre="#22242a", rim="#d8dde6", hub="#8a93a3", segments=14, detail=True):
    """A wheel turning about x with its face toward +x: a tyre, a rim and a hub cap.

    With `detail` the tyre has rounded shoulders and the rim is dished; without, it is a cheap drum for traffic.
    """
    w = width / 2.0
    r = radius
    if detail:
        profile = [(0, -w), (r, -w * 0.55), (r, w * 0.5), (r * 0.88, w), (r * 0.62, w * 0.92), (r * 0.55, w * 0.5),
                   (r * 0.22, w * 0.55), (0, w * 0.8)]
    else:
        profile = [(0, -w), (r, -w), (r, w * 0.7), (r * 0.62, w), (0, w * 0.6)]
    mesh = lathe(profile, segments, tyre)

    def radial(c):
        return np.hypot(c[:, 0], c[:, 2])

    mesh = mesh.paint(rim, where=lambda c, n: (radial(c) < r * 0.64) & (c[:, 1] > 0))
    mesh = mesh.paint(hub, where=lambda c, n: (radial(c) < r * 0.28) & (c[:, 1] > 0))
    return mesh.rot(z=-90).smooth(50)
