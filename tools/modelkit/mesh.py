"""A triangle mesh with colour and material per corner, built and transformed by value.

Positions are in the game's axes (+x right, +y up, +z forward). A triangle (a, b, c) faces the way of
(b - a) x (c - a); every primitive is built so that this points out of the solid.
"""
import math

import numpy as np

# Materials a face can carry; the writer makes one glTF primitive per material used.
PAINT, GLASS, GLOW = 0, 1, 2
MATERIAL_NAMES = ("paint", "glass", "glow")


def rgb(color):
    """Reads "#rrggbb", (r, g, b) in 0..1 or (r, g, b) in 0..255 as three floats in 0..1."""
    if isinstance(color, str):
        text = color.lstrip("#")
        if len(text) != 6:
            raise ValueError(f"colour {color!r} is not #rrggbb")
        return np.array([int(text[i : i + 2], 16) / 255.0 for i in (0, 2, 4)])
    value = np.asarray(color, float)[:3]
    return value / 255.0 if value.max() > 1.0 else value


def rotation_matrix(x=0.0, y=0.0, z=0.0):
    """Euler angles in degrees, applied z first, then x, then y (as scene files do)."""
    ax, ay, az = (math.radians(v) for v in (x, y, z))
    rx = np.array([[1, 0, 0], [0, math.cos(ax), -math.sin(ax)], [0, math.sin(ax), math.cos(ax)]])
    ry = np.array([[math.cos(ay), 0, math.sin(ay)], [0, 1, 0], [-math.sin(ay), 0, math.cos(ay)]])
    rz = np.array([[math.cos(az), -math.sin(az), 0], [math.sin(az), math.cos(az), 0], [0, 0, 1]])
    return ry @ rx @ rz


class Mesh:
    """Indexed triangles; colours, materials, crease angles and optional UVs belong to faces and their corners.

    Every method returns a new mesh, so scripts read as chains: `kit.box(...).at(0, 1, 0).paint("#ff0000")`.
    """

    def __init__(self, pos, tri, color="#cccccc", crease=35.0):
        self.pos = np.asarray(pos, float).reshape(-1, 3)
        self.tri = np.asarray(tri, np.int64).reshape(-1, 3)
        count = len(self.tri)
        self.col = np.tile(rgb(color), (count, 3, 1))
        self.mat = np.zeros(count, np.int64)
        self.crease = np.full(count, float(crease))
        self.uv = None

    def copy(self):
        other = Mesh.__new__(Mesh)
        other.pos, other.tri, other.col = self.pos.copy(), self.tri.copy(), self.col.copy()
        other.mat, other.crease = self.mat.copy(), self.crease.copy()
        other.uv = None if self.uv is None else self.uv.copy()
        return other

    @property
    def triangle_count(self):
        return len(self.tri)

    # Geometry of the faces -------------------------------------------------------------------------------------

    def corners(self):
        return self.pos[self.tri]

    def face_normals(self, unit=True):
        p = self.corners()
        n = np.cross(p[:, 1] - p[:, 0], p[:, 2] - p[:, 0])
        if not unit:
            return n
        length = np.linalg.norm(n, axis=1, keepdims=True)
        return n / np.maximum(length, 1e-12)

    def centroids(self):
        return self.corners().mean(axis=1)

    def bounds(self):
        return self.pos.min(axis=0), self.pos.max(axis=0)

    def volume(self):
        p = self.corners()
        return float(np.einsum("ij,ij->i", p[:, 0], np.cross(p[:, 1], p[:, 2])).sum() / 6.0)

    # Transforms ------------------------------------------------------------------------------------------------

    def _with_pos(self, pos, flip=False):
        other = self.copy()
        other.pos = pos
        if flip:
            other.tri = other.tri[:, ::-1].copy()
            other.col = other.col[:, ::-1].copy()
            if other.uv is not None:
                other.uv = other.uv[:, ::-1].copy()
        return other

    def at(self, x=0.0, y=0.0, z=0.0):
        """Moved by (x, y, z)."""
        return self._with_pos(self.pos + np.array([x, y, z], float))

    def rot(self, x=0.0, y=0.0, z=0.0):
        """Turned about the origin by Euler degrees (z, then x, then y)."""
        return self._with_pos(self.pos @ rotation_matrix(x, y, z).T)

    def scaled(self, x=1.0, y=None, z=None):
        """Scaled about the origin; one number scales all axes. A negative count of axes mirrors."""
        factors = np.array([x, x if y is None else y, x if z is None else z], float)
        return self._with_pos(self.pos * factors, flip=np.prod(factors) < 0)

    def mirrored(self, axis="x"):
        """Reflected across the plane through the origin normal to `axis`, still facing outward."""
        factors = np.ones(3)
        factors["xyz".index(axis)] = -1
        return self._with_pos(self.pos * factors, flip=True)

    def symmetric(self, axis="x"):
        """This mesh together with its mirror image: build one side, get both."""
        return self + self.mirrored(axis)

    def __add__(self, other):
        return merge([self, other])

    # Surface ---------------------------------------------------------------------------------------------------

    def _faces(self, where):
        if where is None:
            return np.ones(len(self.tri), bool)
        mask = np.asarray(where(self.centroids(), self.face_normals()), bool)
        return np.broadcast_to(mask, (len(self.tri),))

    def paint(self, color, where=None, material=None):
        """Colours the faces that `where(centroids, normals)` selects (all by default), optionally as glass or glow."""
        other = self.copy()
        mask = self._faces(where)
        other.col[mask] = rgb(color)
        if material is not None:
            other.mat[mask] = material
        return other

    def glass(self, color="#1d2b4a", where=None):
        return self.paint(color, where, GLASS)

    def glow(self, color, where=None):
        return self.paint(color, where, GLOW)

    def shade(self, function):
        """Multiplies corner colours by `function(positions (n, 3)) -> (n,) or (n, 3)`: gradients, stripes."""
        other = self.copy()
        corners = self.corners().reshape(-1, 3)
        factor = np.asarray(function(corners), float)
        factor = factor.reshape(-1, 1) if factor.ndim == 1 else factor
        other.col = (self.col.reshape(-1, 3) * factor).reshape(self.col.shape).clip(0, 1)
        return other

    def flat(self):
        """Every face shaded on its own."""
        other = self.copy()
        other.crease[:] = 0
        return other

    def smooth(self, crease=180.0):
        """Normals shared across edges that bend less than `crease` degrees."""
        other = self.copy()
        other.crease[:] = crease
        return other

    def uv_planar(self, axes="xz", scale=1.0, offset=(0.0, 0.0)):
        """Texture coordinates projected along the third axis: `axes` names the ones that become u and v."""
        other = self.copy()
        corners = self.corners()
        u = corners[..., "xyz".index(axes[0])] * scale + offset[0]
        v = corners[..., "xyz".index(axes[1])] * scale + offset[1]
        other.uv = np.stack([u, v], axis=-1)
        return other

    # Cleaning --------------------------------------------------------------------------------------------------

    def welded(self, tolerance=1e-6):
        """Joins vertices closer than `tolerance` and drops triangles that collapse."""
        keys = np.round(self.pos / tolerance).astype(np.int64)
        _, first, inverse = np.unique(keys, axis=0, return_index=True, return_inverse=True)
        other = self.copy()
        other.pos = self.pos[first]
        other.tri = inverse.reshape(-1)[self.tri]
        t = other.tri
        keep = (t[:, 0] != t[:, 1]) & (t[:, 1] != t[:, 2]) & (t[:, 0] != t[:, 2])
        keep &= np.linalg.norm(other.face_normals(unit=False), axis=1) > 1e-12
        return other._subset(keep)

    def _subset(self, keep):
        other = self.copy()
        other.tri, other.col, other.mat, other.crease = self.tri[keep], self.col[keep], self.mat[keep], self.crease[keep]
        if self.uv is not None:
            other.uv = self.uv[keep]
        return other

    def outward(self):
        """Turned inside out if its signed volume is negative (for closed solids)."""
        return self._with_pos(self.pos.copy(), flip=True) if self.volume() < 0 else self

    def open_edges(self):
        """Directed edges with no opposite twin; empty for a closed, consistently wound solid."""
        edges = np.concatenate([self.tri[:, [0, 1]], self.tri[:, [1, 2]], self.tri[:, [2, 0]]])
        forward = {tuple(e) for e in edges.tolist()}
        counts = {}
        for e in edges.tolist():
            counts[tuple(e)] = counts.get(tuple(e), 0) + 1
        return [e for e in forward if (e[1], e[0]) not in forward or counts[e] > 1]


def merge(meshes):
    """One mesh holding all of `meshes`; their vertices stay apart, so smoothing never crosses them."""
    meshes = [m for m in meshes if m is not None and len(m.tri)]
    if not meshes:
        return Mesh(np.zeros((0, 3)), np.zeros((0, 3)))
    out = Mesh.__new__(Mesh)
    offsets = np.cumsum([0] + [len(m.pos) for m in meshes[:-1]])
    out.pos = np.concatenate([m.pos for m in meshes])
    out.tri = np.concatenate([m.tri + o for m, o in zip(meshes, offsets)])
    out.col = np.concatenate([m.col for m in meshes])
    out.mat = np.concatenate([m.mat for m in meshes])
    out.crease = np.concatenate([m.crease for m in meshes])
    if any(m.uv is not None for m in meshes):
        out.uv = np.concatenate([m.uv if m.uv is not None else np.zeros((len(m.tri), 3, 2)) for m in meshes])
    else:
        out.uv = None
    return out
