#!/usr/bin/python3
"""Renders a model source to a PNG in software, so that its author can look at it without the game.

    tools/modelkit/preview.py content/models/test/traffic_hatch.model.py /tmp/hatch.png

Four views: the run camera (behind and above, as in a run), the side (as the garage sees it), and two close
three-quarter views. Lighting follows the game's look: a warm sun with a soft shadow, a cool sky fill, a little fog.
"""
import math
import sys
from pathlib import Path

import numpy as np
from PIL import Image

if __package__ in (None, ""):
    sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
    __package__ = "modelkit"

from modelkit.loader import ModelError, load  # noqa: E402
from modelkit.mesh import rgb  # noqa: E402

SUN_DIRECTION = np.array([-0.45, 0.8, -0.4]) / np.linalg.norm([-0.45, 0.8, -0.4])  # towards the sun
SUN_COLOR = np.array([1.0, 0.93, 0.8]) * 0.9
SKY_COLOR = np.array([0.62, 0.72, 0.9]) * 0.8
BOUNCE_COLOR = np.array([0.45, 0.4, 0.33]) * 0.45
BACKGROUND_TOP, BACKGROUND_BOTTOM = rgb("#9fd3f5"), rgb("#e9f4fb")
GROUND = rgb("#a9b59c")
FOG_COLOR = rgb("#d8ecf7")
RUN_CAMERA = ((0.0, 8.5, -6.7), 30.0, 55.0)  # position, degrees down, vertical field of view


class Camera:
    def __init__(self, eye, target, fov, width, height, up=(0, 1, 0)):
        self.eye = np.asarray(eye, float)
        forward = np.asarray(target, float) - self.eye
        self.forward = forward / np.linalg.norm(forward)
        right = np.cross(np.asarray(up, float), self.forward)  # +x right when looking along +z with +y up
        self.right = right / np.linalg.norm(right)
        self.up = np.cross(self.forward, self.right)
        self.focal = (height / 2) / math.tan(math.radians(fov) / 2)
        self.width, self.height = width, height

    def project(self, points):
        """Pixel x, pixel y (down) and view depth."""
        d = points - self.eye
        x, y, z = d @ self.right, d @ self.up, d @ self.forward
        z = np.maximum(z, 1e-4)
        return np.column_stack([self.width / 2 + self.focal * x / z, self.height / 2 - self.focal * y / z, z])


class Orthographic:
    """The sun's view for the shadow map."""

    def __init__(self, direction, centre, extent, size):
        self.forward = -direction
        self.right = np.cross(self.forward, [0, 1, 0]) if abs(direction[1]) < 0.99 else np.array([1.0, 0, 0])
        self.right /= np.linalg.norm(self.right)
        self.up = np.cross(self.right, self.forward)
        self.centre, self.extent, self.size = centre, extent, size
        self.width = self.height = size

    def project(self, points):
        d = points - self.centre
        scale = self.size / (2 * self.extent)
        return np.column_stack([self.size / 2 + (d @ self.right) * scale, self.size / 2 - (d @ self.up) * scale,
                                d @ self.forward + 1000.0])


def rasterise(camera, triangles, attributes, depth_only=False):
    """Z-buffers `triangles` (n, 3, 3) in world space; returns depth and the interpolated (n, 3, k) attributes."""
    w, h = camera.width, camera.height
    depth = np.full((h, w), np.inf)
    channels = attributes.shape[-1] if attributes is not None else 0
    frame = np.zeros((h, w, channels))
    perspective = isinstance(camera, Camera)
    if perspective:
        triangles, attributes = _clip_near(camera, triangles, attributes)
    screen = camera.project(triangles.reshape(-1, 3)).reshape(-1, 3, 3)
    for t in range(len(screen)):
        s = screen[t]
        x0, y0 = max(int(np.floor(s[:, 0].min())), 0), max(int(np.floor(s[:, 1].min())), 0)
        x1, y1 = min(int(np.ceil(s[:, 0].max())), w - 1), min(int(np.ceil(s[:, 1].max())), h - 1)
        if x0 > x1 or y0 > y1:
            continue
        area = (s[1, 0] - s[0, 0]) * (s[2, 1] - s[0, 1]) - (s[2, 0] - s[0, 0]) * (s[1, 1] - s[0, 1])
        if abs(area) < 1e-9:
            continue
        px, py = np.meshgrid(np.arange(x0, x1 + 1) + 0.5, np.arange(y0, y1 + 1) + 0.5)
        b0 = ((s[1, 0] - px) * (s[2, 1] - py) - (s[2, 0] - px) * (s[1, 1] - py)) / area
        b1 = ((s[2, 0] - px) * (s[0, 1] - py) - (s[0, 0] - px) * (s[2, 1] - py)) / area
        b2 = 1 - b0 - b1
        inside = (b0 >= -1e-6) & (b1 >= -1e-6) & (b2 >= -1e-6)
        if not inside.any():
            continue
        if perspective:
            inv = np.stack([b0 / s[0, 2], b1 / s[1, 2], b2 / s[2, 2]], axis=-1)
            z = 1 / inv.sum(axis=-1)
            weights = inv * z[..., None]
        else:
            weights = np.stack([b0, b1, b2], axis=-1)
            z = weights @ s[:, 2]
        region = depth[y0 : y1 + 1, x0 : x1 + 1]
        win = inside & (z < region)
        if not win.any():
            continue
        region[win] = z[win]
        if not depth_only:
            values = weights[win] @ attributes[t]
            frame[y0 : y1 + 1, x0 : x1 + 1][win] = values
    return depth, frame


def _clip_near(camera, triangles, attributes, near=0.05):
    """Cuts triangles at the plane just in front of the eye, interpolating their attributes along the cut."""
    depth = (triangles - camera.eye) @ camera.forward
    front = depth > near
    keep = front.all(axis=1)
    tris, attrs = [triangles[keep]], [attributes[keep]] if attributes is not None else None
    for t in np.nonzero(front.any(axis=1) & ~keep)[0]:
        polygon = []
        for k in range(3):
            j = (k + 1) % 3
            a = (triangles[t, k], None if attributes is None else attributes[t, k], depth[t, k])
            b = (triangles[t, j], None if attributes is None else attributes[t, j], depth[t, j])
            if a[2] > near:
                polygon.append(a[:2])
            if (a[2] > near) != (b[2] > near):
                f = (near - a[2]) / (b[2] - a[2])
                polygon.append((a[0] + (b[0] - a[0]) * f, None if attributes is None else a[1] + (b[1] - a[1]) * f))
        for k in range(1, len(polygon) - 1):
            corners = (polygon[0], polygon[k], polygon[k + 1])
            tris.append(np.array([[c[0] for c in corners]]))
            if attributes is not None:
                attrs.append(np.array([[c[1] for c in corners]]))
    return np.concatenate(tris), (np.concatenate(attrs) if attributes is not None else None)


def _scene(finished):
    """World-space triangles with attributes: normal (3), colour (3), material (1), world position (3)."""
    tris, attrs = [], []
    for _, frame, s in finished:
        positions = s.positions @ frame[:3, :3].T + frame[:3, 3]
        normals = s.normals @ frame[:3, :3].T
        for material, triangles in s.triangles.items():
            p = positions[triangles]
            a = np.concatenate([normals[triangles], s.colors[triangles], np.full(triangles.shape + (1,), material), p], axis=-1)
            tris.append(p)
            attrs.append(a)
    return np.concatenate(tris), np.concatenate(attrs)


def _ground(extent, height):
    e, y = extent, height
    quad = np.array([[[-e, y, -e], [e, y, e], [e, y, -e]], [[-e, y, -e], [-e, y, e], [e, y, e]]])
    attrs = np.concatenate([np.tile([0, 1, 0], (2, 3, 1)), np.tile(GROUND, (2, 3, 1)), np.full((2, 3, 1), 3), quad], axis=-1)
    return quad, attrs


def render_view(camera, triangles, attributes, shadow, supersample=2):
    depth, frame = rasterise(camera, triangles, attributes)
    h, w = depth.shape
    sky = BACKGROUND_TOP[None, :] + (BACKGROUND_BOTTOM - BACKGROUND_TOP)[None, :] * np.linspace(0, 1, h)[:, None]
    image = np.repeat(sky[:, None, :], w, axis=1)
    hit = np.isfinite(depth)
    n = frame[..., 0:3][hit]
    n /= np.maximum(np.linalg.norm(n, axis=1, keepdims=True), 1e-9)
    albedo, material, world = frame[..., 3:6][hit], np.rint(frame[..., 6][hit]), frame[..., 7:10][hit]
    lit = shadow(world, n)
    sun = np.clip(n @ SUN_DIRECTION, 0, 1)[:, None] * lit[:, None] * SUN_COLOR
    fill = SKY_COLOR * (0.55 + 0.45 * n[:, 1:2]) + BOUNCE_COLOR * np.clip(-n[:, 1:2], 0, 1)
    color = albedo * (sun + fill)
    view = world - camera.eye
    view /= np.linalg.norm(view, axis=1, keepdims=True)
    glass = material == 1
    if glass.any():
        reflect = view[glass] - 2 * np.einsum("ij,ij->i", view[glass], n[glass])[:, None] * n[glass]
        fresnel = 0.15 + 0.6 * (1 - np.abs(np.einsum("ij,ij->i", view[glass], n[glass]))) ** 3
        sky_seen = BACKGROUND_BOTTOM + (BACKGROUND_TOP - BACKGROUND_BOTTOM) * np.clip(reflect[:, 1:2], 0, 1)
        highlight = np.clip(reflect @ SUN_DIRECTION, 0, 1) ** 40 * lit[glass]
        color[glass] = color[glass] * (1 - fresnel[:, None]) + sky_seen * fresnel[:, None] + highlight[:, None]
    glow = material == 2
    color[glow] = albedo[glow] * 1.1 + 0.08
    painted = material == 0
    half = SUN_DIRECTION - view[painted]
    half /= np.linalg.norm(half, axis=1, keepdims=True)
    spec = np.clip(np.einsum("ij,ij->i", half, n[painted]), 0, 1) ** 24 * 0.18 * lit[painted]
    color[painted] += spec[:, None]
    distance = np.linalg.norm(world - camera.eye, axis=1)
    fog = np.clip((distance - 25) / 80, 0, 0.6)[:, None]
    color = color * (1 - fog) + FOG_COLOR * fog
    image[hit] = color
    image = np.clip(image, 0, 1)
    image = image.reshape(h // supersample, supersample, w // supersample, supersample, 3).mean(axis=(1, 3))
    return Image.fromarray((image ** (1 / 1.1) * 255 + 0.5).astype(np.uint8))


def _shadow_lookup(triangles, centre, extent):
    light = Orthographic(SUN_DIRECTION, centre, extent, 1024)
    depth, _ = rasterise(light, triangles, None, depth_only=True)

    texel = 2 * extent / light.size

    def lookup(points, normals):
        p = light.project(points + normals * 2 * texel)
        result = np.zeros(len(points))
        for dx in (-1.5, 0, 1.5):
            for dy in (-1.5, 0, 1.5):
                x = np.clip((p[:, 0] + dx).astype(int), 0, light.size - 1)
                y = np.clip((p[:, 1] + dy).astype(int), 0, light.size - 1)
                result += (p[:, 2] <= depth[y, x] + 3 * texel).astype(float)
        return result / 9

    return lookup


def render(model, path, width=640, height=427, supersample=2):
    """Writes a 2 x 2 sheet of views of `model` to `path`; returns the image."""
    finished = model.finished()
    triangles, attributes = _scene(finished)
    lo, hi = triangles.reshape(-1, 3).min(axis=0), triangles.reshape(-1, 3).max(axis=0)
    centre = (lo + hi) / 2
    radius = float(np.linalg.norm(hi - lo)) / 2
    ground_t, ground_a = _ground(max(300.0, radius * 20), min(0.0, lo[1]) - 0.01)
    shadow_t = triangles
    all_t, all_a = np.concatenate([triangles, ground_t]), np.concatenate([attributes, ground_a])
    shadow = _shadow_lookup(shadow_t, centre, radius * 1.6 + 0.5)
    w, h = width * supersample, height * supersample
    eye, down, fov = RUN_CAMERA
    eye = np.array(eye)
    run = Camera(eye, eye + np.array([0, -math.sin(math.radians(down)), math.cos(math.radians(down))]), fov, w, h)

    def around(yaw, pitch, fov=30.0, margin=1.08):
        distance = radius / math.sin(math.radians(fov) / 2) * margin
        a, p = math.radians(yaw), math.radians(pitch)
        direction = np.array([math.sin(a) * math.cos(p), math.sin(p), math.cos(a) * math.cos(p)])
        return Camera(centre + direction * distance, centre, fov, w, h)

    views = [run, around(-90, 8), around(-40, 22), around(140, 30)]
    tiles = [render_view(camera, all_t, all_a, shadow, supersample) for camera in views]
    sheet = Image.new("RGB", (width * 2, height * 2))
    for k, tile in enumerate(tiles):
        sheet.paste(tile, ((k % 2) * width, (k // 2) * height))
    sheet.save(path)
    return sheet


def main(argv):
    if len(argv) != 3:
        sys.exit(f"usage: {argv[0]} MODEL.model.py OUT.png")
    try:
        model = load(argv[1])
    except ModelError as error:
        sys.exit(f"error: {error}")
    render(model, argv[2])
    print(f"{argv[1]}: {model.triangle_count} triangles -> {argv[2]}")


if __name__ == "__main__":
    main(sys.argv)
