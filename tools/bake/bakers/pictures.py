"""Each `pictures/<atlas>.json` renders models to pictures and packs them as the atlas `sprites/<atlas>` (docs/content.md).

    {"size": [128, 80], "view": {"yaw": -50, "pitch": 16, "fov": 22},
     "pictures": {"car_1_europe": "models/cars/europe/car_1.model.py", ...}}

`size` is a picture's design size (it is rendered at twice that, as every sprite is). The view looks at the model's
front left corner from `yaw` degrees about +y (0 is straight ahead of its nose) and `pitch` degrees above, and frames
it to fill the picture. Each picture is lit as the game lights its world, on a transparent ground that keeps only a
soft contact shadow.
"""
import json
import math
import sys
from pathlib import Path

import numpy as np
from PIL import Image

from bakers import models, sprites
from job import BakeError, Job

TOOLS = Path(__file__).resolve().parents[2]
SUPERSAMPLE = 3
FILL = 0.9  # of the picture's width or height, whichever binds
SHADOW_OPACITY = 0.42
SHADOW_REACH = 1.18  # the shadow's half axes, as a share of the model's half footprint


def _preview():
    if str(TOOLS) not in sys.path:
        sys.path.insert(0, str(TOOLS))
    from modelkit import ModelError, load, preview

    return ModelError, load, preview


def _direction(yaw, pitch):
    a, p = math.radians(yaw), math.radians(pitch)
    return np.array([math.sin(a) * math.cos(p), math.sin(p), math.cos(a) * math.cos(p)])


def _framed(preview, points, view, width, height):
    """A camera that fits `points` into the picture, centred."""
    fov = float(view.get("fov", 22))
    direction = _direction(float(view.get("yaw", -50)), float(view.get("pitch", 16)))
    lo, hi = points.min(axis=0), points.max(axis=0)
    target = (lo + hi) / 2
    distance = float(np.linalg.norm(hi - lo)) / 2 / math.sin(math.radians(fov) / 2)
    for _ in range(3):
        camera = preview.Camera(target + direction * distance, target, fov, width, height)
        screen = camera.project(points)
        x0, x1 = screen[:, 0].min(), screen[:, 0].max()
        y0, y1 = screen[:, 1].min(), screen[:, 1].max()
        # Move the aim by the framing's offset from the centre, then pull in or back to fill the picture.
        dx, dy = (x0 + x1) / 2 - width / 2, (y0 + y1) / 2 - height / 2
        target = target + (camera.right * dx - camera.up * dy) * distance / camera.focal
        distance *= max((x1 - x0) / (width * FILL), (y1 - y0) / (height * FILL))
    return preview.Camera(target + direction * distance, target, fov, width, height)


def _contact_shadow(camera, lo, hi, width, height):
    """Opacity of a soft dark ellipse on the ground under the model, per pixel."""
    px, py = np.meshgrid(np.arange(width) + 0.5, np.arange(height) + 0.5)
    rays = (camera.forward[None, None, :] + ((px - width / 2) / camera.focal)[..., None] * camera.right
            - ((py - height / 2) / camera.focal)[..., None] * camera.up)
    ground = lo[1]
    with np.errstate(divide="ignore", invalid="ignore"):
        t = (ground - camera.eye[1]) / rays[..., 1]
    points = camera.eye + rays * np.where(t > 0, t, 0)[..., None]
    centre = (lo + hi) / 2
    half_x, half_z = (hi[0] - lo[0]) / 2 * SHADOW_REACH, (hi[2] - lo[2]) / 2 * SHADOW_REACH
    r = np.hypot((points[..., 0] - centre[0]) / half_x, (points[..., 2] - centre[2]) / half_z)
    return np.where(t > 0, SHADOW_OPACITY * np.clip(1 - r * r, 0, 1) ** 1.5, 0)


def render_picture(script, size, view):
    """An RGBA picture of the model of `script`, `size` pixels, with straight (not premultiplied) alpha."""
    model_error, load, preview = _preview()
    try:
        model = load(script)
    except model_error as error:
        raise BakeError(str(error)) from None
    triangles, attributes = preview._scene(model.finished())
    points = triangles.reshape(-1, 3)
    lo, hi = points.min(axis=0), points.max(axis=0)
    width, height = size[0] * SUPERSAMPLE, size[1] * SUPERSAMPLE
    camera = _framed(preview, points, view, width, height)
    shadow = preview._shadow_lookup(triangles, (lo + hi) / 2, float(np.linalg.norm(hi - lo)) / 2 * 1.6 + 0.5)
    colour = np.asarray(preview.render_view(camera, triangles, attributes, shadow, supersample=1), float) / 255
    depth, _ = preview.rasterise(camera, triangles, None, depth_only=True)
    hit = np.isfinite(depth).astype(float)
    ground = _contact_shadow(camera, lo, hi, width, height) * (1 - hit)

    def down(values):
        return values.reshape(size[1], SUPERSAMPLE, size[0], SUPERSAMPLE, *values.shape[2:]).mean(axis=(1, 3))

    coverage = down(hit)
    body = down(colour * hit[..., None]) / np.maximum(coverage, 1e-6)[..., None]
    shade = down(ground)
    alpha = coverage + shade * (1 - coverage)
    rgb = body * (coverage / np.maximum(alpha, 1e-6))[..., None]  # the shadow itself is black
    rgba = np.dstack([np.clip(rgb, 0, 1) * 255, np.clip(alpha, 0, 1) * 255]) + 0.5
    return rgba.astype(np.uint8)


def bake(recipe, source, name, out):
    try:
        data = json.loads(recipe.read_text())
    except json.JSONDecodeError as error:
        raise BakeError(f"{recipe}:{error.lineno}: {error.msg}") from None
    unknown = set(data) - {"size", "view", "pictures"}
    if unknown:
        raise BakeError(f"{recipe}: unknown keys {sorted(unknown)}")
    size = [round(float(v) * sprites.SCALE) for v in data.get("size", [128, 80])]
    view = data.get("view", {})
    pictures = data.get("pictures", {})
    if not pictures:
        raise BakeError(f"{recipe}: no pictures")
    images = []
    for picture, script in pictures.items():
        path = source / script
        if not path.exists():
            raise BakeError(f"{recipe}: {picture}: no model source {script}")
        images.append(render_picture(path, size, view))
    width, height, places = sprites.pack([(size[0], size[1])] * len(images))
    atlas = np.zeros((height, width, 4), np.uint8)
    entries = {}
    pad = sprites.PADDING
    for picture, image, (x, y) in zip(pictures, images, places):
        padded = np.pad(image, ((pad, pad), (pad, pad), (0, 0)), mode="edge")
        atlas[y - pad : y + size[1] + pad, x - pad : x + size[0] + pad] = padded
        entries[picture] = {"x": x, "y": y, "w": size[0], "h": size[1], "pivot": [0.5, 0.5],
                            "border": {side: 0 for side in sprites.SIDES}}
    target = out / "sprites"
    target.mkdir(parents=True, exist_ok=True)
    Image.fromarray(atlas).save(target / f"{name}.png", optimize=True)
    document = {"image": f"sprites/{name}.png", "width": width, "height": height, "pixelsPerUnit": sprites.SCALE,
                "sprites": entries}
    (target / f"{name}.json").write_text(json.dumps(document, indent=1) + "\n")
    print(f"  sprites/{name}.png: {len(images)} pictures rendered", flush=True)


def jobs(source):
    folder = source / "pictures"
    for recipe in sorted(folder.glob("*.json")) if folder.exists() else []:
        try:
            scripts = [source / script for script in json.loads(recipe.read_text()).get("pictures", {}).values()]
        except json.JSONDecodeError as error:
            raise BakeError(f"{recipe}:{error.lineno}: {error.msg}") from None
        helpers = sorted(p for p in (source / "models").rglob("*.py") if not p.name.endswith(".model.py"))
        inputs = [recipe, *(s for s in scripts if s.exists()), *helpers, *models.kit_files(),
                  Path(__file__).resolve(), Path(sprites.__file__).resolve()]
        # The slowest job of the bake: it starts first.
        yield Job(f"pictures/{recipe.stem}", inputs, bake, (recipe, source, recipe.stem), weight=3)
