"""The game's icon: each `icons/<name>.svg` becomes `icons/<name>.png` at its own size, for the window and the
desktop entry."""
from pathlib import Path

from PIL import Image

from bakers import sprites
from job import BakeError, Job


def bake(path, out):
    width, height, _, _ = sprites.read_design(path)
    if round(width) != round(height):
        raise BakeError(f"{path}: an icon is square, not {width:g} x {height:g}")
    target = out / "icons"
    target.mkdir(parents=True, exist_ok=True)
    # At the picture's own pixels, whatever scale the sprite atlases are drawn at.
    pixels = sprites.render(path, width / sprites.SCALE, height / sprites.SCALE)
    Image.fromarray(pixels, "RGBA").save(target / f"{path.stem}.png", optimize=True)


def jobs(source):
    root = source / "icons"
    for path in sorted(root.glob("*.svg")) if root.exists() else []:
        yield Job(f"icons/{path.stem}", [path, Path(__file__).resolve(), Path(sprites.__file__).resolve()], bake,
                  (path,))
