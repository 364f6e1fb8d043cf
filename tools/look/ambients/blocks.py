#!/usr/bin/python3
"""Road blocks from the run's camera, one tile each, on one sheet: the quick look while dressing an ambient.

    tools/look/ambients/blocks.py OUT.png content/models/scenery/usa/canyon_a.model.py [...]

Each block is drawn twice end to end, so that its exit meets its own entry as it does in a run, and seen from the run
camera a third of the way in. Only the blocks: no traffic, no HUD, no car (tools/look/ambients/sheet.sh has those).
"""
import math
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from modelkit import preview  # noqa: E402
from modelkit.loader import load  # noqa: E402

TILE = (480, 320)


def shoot(source):
    model = load(source)
    triangles, attributes = preview._scene(model.finished())
    length = float(triangles[..., 2].max())
    # A second copy behind the first: positions are the last three attributes.
    shifted_t = triangles + np.array([0, 0, length])
    shifted_a = attributes.copy()
    shifted_a[..., 7:10] += np.array([0, 0, length])
    triangles, attributes = np.concatenate([triangles, shifted_t]), np.concatenate([attributes, shifted_a])
    lo, hi = triangles.reshape(-1, 3).min(axis=0), triangles.reshape(-1, 3).max(axis=0)
    centre, radius = (lo + hi) / 2, float(np.linalg.norm(hi - lo)) / 2
    ground_t, ground_a = preview._ground(600.0, min(0.0, lo[1]) - 0.01)
    shadow = preview._shadow_lookup(triangles, centre, radius * 1.2 + 0.5)
    eye, down, fov = preview.RUN_CAMERA
    eye = np.array(eye) + np.array([0, 0, length / 3])
    supersample = 2
    camera = preview.Camera(eye, eye + np.array([0, -math.sin(math.radians(down)), math.cos(math.radians(down))]), fov,
                            TILE[0] * supersample, TILE[1] * supersample)
    image = preview.render_view(camera, np.concatenate([triangles, ground_t]), np.concatenate([attributes, ground_a]),
                                shadow, supersample)
    return source, image, model.triangle_count


def main(argv):
    if len(argv) < 3:
        sys.exit(f"usage: {argv[0]} OUT.png MODEL.model.py [...]")
    out, sources = argv[1], argv[2:]
    columns = min(4, len(sources))
    rows = (len(sources) + columns - 1) // columns
    sheet = Image.new("RGB", (TILE[0] * columns, (TILE[1] + 20) * rows), "black")
    draw = ImageDraw.Draw(sheet)
    with ProcessPoolExecutor(max_workers=4) as pool:
        for k, (source, image, count) in enumerate(pool.map(shoot, sources)):
            x, y = (k % columns) * TILE[0], (k // columns) * (TILE[1] + 20)
            sheet.paste(image, (x, y + 20))
            draw.text((x + 6, y + 4), f"{Path(source).name[:-9]}  {count} triangles", fill="white")
    sheet.save(out)
    print(out)


if __name__ == "__main__":
    main(sys.argv)
