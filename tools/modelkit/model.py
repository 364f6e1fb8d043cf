"""A model: a tree of named parts, each a mesh placed in its parent. Finishing bakes shading into it."""
import math

import numpy as np

from .mesh import Mesh, merge, rotation_matrix


def quaternion(x=0.0, y=0.0, z=0.0):
    """(x, y, z, w) of the rotation that rotation_matrix gives for the same Euler degrees."""
    m = rotation_matrix(x, y, z)
    w = math.sqrt(max(0.0, 1 + m[0, 0] + m[1, 1] + m[2, 2])) / 2
    qx = math.sqrt(max(0.0, 1 + m[0, 0] - m[1, 1] - m[2, 2])) / 2
    qy = math.sqrt(max(0.0, 1 - m[0, 0] + m[1, 1] - m[2, 2])) / 2
    qz = math.sqrt(max(0.0, 1 - m[0, 0] - m[1, 1] + m[2, 2])) / 2
    qx = math.copysign(qx, m[2, 1] - m[1, 2])
    qy = math.copysign(qy, m[0, 2] - m[2, 0])
    qz = math.copysign(qz, m[1, 0] - m[0, 1])
    return (qx, qy, qz, w)


class Part:
    """A named node: a mesh in its own frame, placed at `position` and turned by `rotation` in its parent."""

    def __init__(self, name, mesh=None, position=(0, 0, 0), rotation=(0, 0, 0)):
        self.name = name
        self.mesh = mesh
        self.position = np.asarray(position, float)
        self.rotation = tuple(float(v) for v in rotation)
        self.children = []

    def add(self, name, mesh=None, at=(0, 0, 0), rot=(0, 0, 0)):
        """Adds a child part and returns it."""
        child = Part(name, mesh, at, rot)
        self.children.append(child)
        return child

    def walk(self, parent=np.eye(4)):
        """Yields (part, its frame in model space as a 4 x 4 matrix), parents first."""
        local = np.eye(4)
        local[:3, :3] = rotation_matrix(*self.rotation)
        local[:3, 3] = self.position
        frame = parent @ local
        yield self, frame
        for child in self.children:
            yield from child.walk(frame)


class Model(Part):
    """The root part. `ao` scales the baked darkening of creases; `ground` is how dark the lowest points get."""

    def __init__(self, name, ao=1.0, ground=0.55, ground_height=None):
        super().__init__(name)
        self.ao = ao
        self.ground = ground
        self.ground_height = ground_height

    @property
    def triangle_count(self):
        return sum(part.mesh.triangle_count for part, _ in self.walk() if part.mesh is not None)

    def parts(self):
        return [(part, frame) for part, frame in self.walk() if part.mesh is not None and part.mesh.triangle_count]

    def world_mesh(self):
        """All parts merged in model space, for looking at and measuring."""
        return merge([_transformed(part.mesh, frame) for part, frame in self.parts()])

    def finished(self):
        """Returns [(part, frame, Surface)] with darkening baked from the whole model in place."""
        parts = self.parts()
        if not parts:
            return []
        world = [_transformed(part.mesh, frame) for part, frame in parts]
        everything = merge(world)
        surfaces = [surface(mesh) for mesh in (part.mesh for part, _ in parts)]
        lo, hi = everything.bounds()
        height = self.ground_height or max(hi[1] - max(lo[1], 0.0), 1e-3)
        for (part, frame), mesh, s in zip(parts, world, surfaces):
            corners_world = s.positions @ frame[:3, :3].T + frame[:3, 3]
            normals_world = s.normals @ frame[:3, :3].T
            occlusion = _occlusion(corners_world, normals_world, everything) * self.ao
            lift = np.clip((corners_world[:, 1] - max(lo[1], 0.0)) / height, 0, 1)
            ground = self.ground + (1 - self.ground) * np.sqrt(lift)
            factor = np.clip(1 - occlusion, 0.35, 1) * ground
            glowing = s.materials == 2
            factor[glowing] = 1.0
            s.colors = (s.colors * factor[:, None]).clip(0, 1)
        return [(part, frame, s) for (part, frame), s in zip(parts, surfaces)]


def _transformed(mesh, frame):
    other = mesh.copy()
    other.pos = mesh.pos @ frame[:3, :3].T + frame[:3, 3]
    return other


class Surface:
    """What the file holds for one part: unique vertices (position, normal, colour, uv) and triangles by material."""

    def __init__(self, positions, normals, colors, uvs, materials, triangles):
        self.positions, self.normals, self.colors, self.uvs = positions, normals, colors, uvs
        self.materials = materials
        self.triangles = triangles


def corner_normals(mesh):
    """Per corner: the area-weighted mean of the faces around its vertex that bend less than the face's crease."""
    face_n = mesh.face_normals(unit=False)
    unit = face_n / np.maximum(np.linalg.norm(face_n, axis=1, keepdims=True), 1e-12)
    incident = [[] for _ in range(len(mesh.pos))]
    for f, t in enumerate(mesh.tri.tolist()):
        for v in t:
            incident[v].append(f)
    out = np.zeros((len(mesh.tri), 3, 3))
    limit = np.cos(np.radians(mesh.crease))
    for f, t in enumerate(mesh.tri.tolist()):
        for k, v in enumerate(t):
            around = np.array(incident[v])
            near = around[unit[around] @ unit[f] >= limit[f] - 1e-9]
            n = face_n[near].sum(axis=0)
            out[f, k] = n / max(np.linalg.norm(n), 1e-12)
    return out


def surface(mesh):
    """Splits a mesh into the vertices a file needs: one per distinct (position, normal, colour, uv, material)."""
    normals = corner_normals(mesh).reshape(-1, 3)
    positions = mesh.corners().reshape(-1, 3)
    colors = mesh.col.reshape(-1, 3)
    uvs = mesh.uv.reshape(-1, 2) if mesh.uv is not None else np.zeros((len(positions), 2))
    materials = np.repeat(mesh.mat, 3)
    key = np.column_stack([mesh.tri.reshape(-1), np.round(normals * 1e4), np.round(colors * 1e4), np.round(uvs * 1e4), materials])
    _, first, inverse = np.unique(key, axis=0, return_index=True, return_inverse=True)
    triangles = inverse.reshape(-1, 3)
    return Surface(positions[first], normals[first], colors[first], uvs[first] if mesh.uv is not None else None,
                   materials[first], {int(m): triangles[mesh.mat == m] for m in np.unique(mesh.mat)})


def _emitters(scene, largest=0.03, levels=3):
    """Centres, unit normals and areas of the scene's faces, large ones split so that each acts like a small disc."""
    corners = scene.corners()
    for _ in range(levels):
        areas = np.linalg.norm(np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0]), axis=1) / 2
        big = areas > largest
        if not big.any():
            break
        a, b, c = corners[big, 0], corners[big, 1], corners[big, 2]
        ab, bc, ca = (a + b) / 2, (b + c) / 2, (c + a) / 2
        split = np.concatenate([np.stack(t, axis=1) for t in ((a, ab, ca), (ab, b, bc), (ca, bc, c), (ab, bc, ca))])
        corners = np.concatenate([corners[~big], split])
    raw = np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0])
    areas = np.linalg.norm(raw, axis=1) / 2
    return corners.mean(axis=1), raw / np.maximum(2 * areas[:, None], 1e-12), areas


def _occlusion(points, normals, scene, reach=6.0, cell=3.0, lift=0.06, chunk=512):
    """How much of each point's upper hemisphere the scene's faces cover, each face taken as a small disc.

    The point is lifted off its surface first, so that a floor meeting a wall darkens the crease between them. Only
    faces within `reach` (in x and z) of a point count: a face farther away covers less than area / (pi * reach^2)
    of the sky, so the result barely changes, while a long road block bakes many times faster.
    """
    if len(points) == 0:
        return np.zeros(0)
    centres, face_n, areas = _emitters(scene)
    origin = points + normals * lift
    out = np.zeros(len(points))
    keys = np.floor(origin[:, [0, 2]] / cell).astype(int)
    cells, which = np.unique(keys, axis=0, return_inverse=True)
    which = which.reshape(-1)
    for k, (cx, cz) in enumerate(cells):
        idx = np.nonzero(which == k)[0]
        x0, z0 = cx * cell - reach, cz * cell - reach
        x1, z1 = (cx + 1) * cell + reach, (cz + 1) * cell + reach
        near = (centres[:, 0] >= x0) & (centres[:, 0] <= x1) & (centres[:, 2] >= z0) & (centres[:, 2] <= z1)
        # Both sides are taken relative to the cell, so that the expanded squares below lose no precision even in
        # single precision, which is plenty for an 8-bit colour and twice as fast.
        shift = np.array([cx * cell, 0.0, cz * cell])
        c = (centres[near] - shift).astype(np.float32)
        fn, a = face_n[near].astype(np.float32), areas[near].astype(np.float32)
        cc = np.einsum("jk,jk->j", c, c)
        cfn = np.einsum("jk,jk->j", c, fn)
        for start in range(0, len(idx), chunk):
            sel = idx[start : start + chunk]
            p, n = (origin[sel] - shift).astype(np.float32), normals[sel].astype(np.float32)
            # |c - p|^2, (c - p).n and (c - p).fn expanded into products of matrices, which are far cheaper than
            # forming every difference vector.
            dist2 = np.maximum(np.einsum("ik,ik->i", p, p)[:, None] + cc[None, :] - 2 * (p @ c.T), 1e-8)
            dist = np.sqrt(dist2)
            towards = np.clip((n @ c.T - np.einsum("ik,ik->i", p, n)[:, None]) / dist, 0, 1)
            # A face seen edge-on still hides a wedge of sky next to it (a floor against a wall): keep some weight.
            cosine = (p @ fn.T - cfn[None, :]) / dist
            facing = np.where(cosine > -1e-3, np.maximum(cosine, 0.3), 0.0)
            out[sel] = (a[None, :] * towards * facing / (math.pi * dist2 + a[None, :])).sum(axis=1)
    return np.clip(out, 0, 1)


__all__ = ["Model", "Part", "Mesh", "quaternion"]
