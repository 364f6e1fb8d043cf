"""Each folder `sprites/<atlas>/` of SVGs bakes to `sprites/<atlas>.png` and `sprites/<atlas>.json` (docs/content.md).

Sprites are rendered at twice their design size, packed with padding, and each one's edge pixels are
repeated into its padding so that filtering never pulls in a neighbour. A sub-folder `sprites/<atlas>/<page>/` is a
page of the same atlas packed into a picture of its own, `sprites/<atlas>_<page>.png`, for sprites that are shown
apart from the rest: a page is in memory only while something on screen draws from it.

A large sprite that is mostly clear or of one colour (a ring round a tinted disc) may be cut into square pieces
(`data-pieces`): the pieces that hold a picture are packed apart, each with its true neighbours round it, those of one
colour are drawn from a single patch of it, and the clear ones are left out.
"""
import json
import re
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import numpy as np
from PIL import Image

from job import BakeError, Job

SCALE = 2  # atlas pixels per design pixel
PADDING = 2  # pixels around each sprite, filled by repeating its edge
MAX_SIZE = 4096
PORTABLE_SIZE = 2048  # the largest texture that every GPU of the oldest phones we run on can hold
# Both sides of an atlas are multiples of this, so that its first mipmap levels halve exactly, as a power of two's do.
ALIGN = 64
SIDES = ("top", "right", "bottom", "left")


def _length(text, path, name):
    match = re.fullmatch(r"\s*([0-9.]+)\s*(px)?\s*", text or "")
    if not match:
        raise BakeError(f"{path}: the <svg> needs a {name} in pixels, not {text!r}")
    return float(match.group(1))


def read_design(path):
    """Design size, pivot and nine-slice border (design pixels) of one SVG and its optional .slice.json."""
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        raise BakeError(f"{path}:{error.position[0]}: {error.msg}") from None
    width, height = _length(root.get("width"), path, "width"), _length(root.get("height"), path, "height")
    pivot = [0.5, 0.5]
    border = {side: 0.0 for side in SIDES}
    if root.get("data-pivot"):
        pivot = _numbers(root.get("data-pivot"), 2, path, "data-pivot")
    if root.get("data-slice"):
        border = dict(zip(SIDES, _numbers(root.get("data-slice"), 4, path, "data-slice")))
    extra = path.with_name(path.name.removesuffix(".svg") + ".slice.json")
    if extra.exists():
        try:
            data = json.loads(extra.read_text())
        except json.JSONDecodeError as error:
            raise BakeError(f"{extra}:{error.lineno}: {error.msg}") from None
        unknown = set(data) - {"border", "pivot"} or set(data.get("border", {})) - set(SIDES)
        if unknown:
            raise BakeError(f"{extra}: unknown keys {sorted(unknown)}")
        border.update({k: float(v) for k, v in data.get("border", {}).items()})
        pivot = [float(v) for v in data.get("pivot", pivot)]
    if border["left"] + border["right"] > width or border["top"] + border["bottom"] > height:
        raise BakeError(f"{path}: the nine-slice border is wider than the sprite")
    return width, height, pivot, border


def read_pieces(path, border):
    """The side in atlas pixels of the squares that the SVG's `data-pieces` cuts it into; 0 for a sprite kept whole."""
    text = ElementTree.parse(path).getroot().get("data-pieces")
    if not text:
        return 0
    side = _numbers(text, 1, path, "data-pieces")[0]
    # Even, so that an atlas sent halved averages the same pairs of texels as it would of the whole sprite.
    if side != int(side) or side < 2 or int(side) % 2:
        raise BakeError(f"{path}: data-pieces needs an even number of atlas pixels, not {text!r}")
    if any(border.values()):
        raise BakeError(f"{path}: a sprite is either nine-sliced or cut into pieces, not both")
    return int(side)


def _numbers(text, count, path, name):
    try:
        values = [float(v) for v in text.replace(",", " ").split()]
    except ValueError:
        values = []
    if len(values) != count:
        raise BakeError(f"{path}: {name} needs {count} numbers, not {text!r}")
    return values


def render(path, width, height):
    with tempfile.TemporaryDirectory() as scratch:
        target = Path(scratch) / "out.png"
        command = ["rsvg-convert", "-w", str(round(width * SCALE)), "-h", str(round(height * SCALE)), "-f", "png",
                   "-o", str(target), str(path)]
        try:
            result = subprocess.run(command, capture_output=True, text=True)
        except FileNotFoundError:
            raise BakeError(f"{path}: rsvg-convert is missing; install the Debian package librsvg2-bin") from None
        if result.returncode != 0:
            raise BakeError(f"{path}: {result.stderr.strip() or 'rsvg-convert failed'}")
        return np.array(Image.open(target).convert("RGBA"))


def pack(sizes, padding=PADDING):
    """Places (w, h) rectangles; returns (atlas width, atlas height, [(x, y)]) of the least area, each side a multiple
    of ALIGN, or raises if nothing up to MAX_SIZE fits. Positions exclude the padding. Each width is tried in shelves
    and, for a page of a few hundred rectangles at most, with each rectangle in the lowest free place it fits (which
    fills round a tall sprite where a shelf leaves the rest of its height empty); shelves where both take as much."""
    shelf_order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    free_order = sorted(range(len(sizes)), key=lambda i: (-max(sizes[i]), -min(sizes[i]), -sizes[i][1]))
    widest = max((w + 2 * padding for w, _ in sizes), default=1)
    best = None
    for side in range(_aligned(widest), MAX_SIZE + 1, ALIGN):
        tries = [_shelves(sizes, shelf_order, padding, side)]
        if len(sizes) <= MOST_FREE_PLACED:
            tries.append(_lowest_free(sizes, free_order, padding, side))
        for places, height in tries:
            if height > MAX_SIZE:
                continue
            # Sides that every GPU takes first, then the least memory, then the squarer.
            rank = (max(side, height) > PORTABLE_SIZE, side * height, max(side, height))
            if best is None or rank < best[0]:
                best = (rank, side, height, places)
    if best is None:
        raise BakeError(f"the sprites do not fit in {MAX_SIZE} x {MAX_SIZE}")
    return best[1], best[2], best[3]


# The most rectangles packed into free places as well as in shelves: each takes time of the square of those placed.
MOST_FREE_PLACED = 300


def _aligned(length):
    return max(ALIGN, -(-int(length) // ALIGN) * ALIGN)


def _shelves(sizes, order, padding, side):
    places, x, y, shelf = [None] * len(sizes), 0, 0, 0
    for i in order:
        w, h = sizes[i][0] + 2 * padding, sizes[i][1] + 2 * padding
        if x + w > side:
            x, y, shelf = 0, y + shelf, 0
        places[i] = (x + padding, y + padding)
        x, shelf = x + w, max(shelf, h)
    return places, _aligned(y + shelf)


def _lowest_free(sizes, order, padding, side):
    """Each rectangle, largest first, in the free place where its bottom edge is highest up (then leftmost), the free
    space kept as the largest empty rectangles that remain (which may overlap one another)."""
    free = [(0, 0, side, MAX_SIZE)]  # (x, y, w, h)
    places, height = [None] * len(sizes), 0
    for i in order:
        w, h = sizes[i][0] + 2 * padding, sizes[i][1] + 2 * padding
        fits = [(fy + h, fx, fy) for fx, fy, fw, fh in free if w <= fw and h <= fh]
        if not fits:
            return places, MAX_SIZE + 1
        bottom, x, y = min(fits)
        places[i] = (x + padding, y + padding)
        height = max(height, bottom)
        split = []
        for fx, fy, fw, fh in free:
            if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
                split.append((fx, fy, fw, fh))
                continue
            if x > fx:
                split.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                split.append((x + w, fy, fx + fw - x - w, fh))
            if y > fy:
                split.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                split.append((fx, y + h, fw, fy + fh - y - h))
        # Without those that another holds (of two alike, the first is kept).
        free = [a for k, a in enumerate(split)
                if not any(j != k and _holds(b, a) and (b != a or j < k) for j, b in enumerate(split))]
    return places, _aligned(height)


def _holds(outer, inner):
    return (outer[0] <= inner[0] and outer[1] <= inner[1] and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


def pages(folder):
    """The atlas's pages as (page name or "", SVG files): its own SVGs first, then one page for each sub-folder."""
    found = [("", sorted(folder.glob("*.svg")))]
    found += [(sub.name, sorted(sub.glob("*.svg"))) for sub in sorted(p for p in folder.iterdir() if p.is_dir())]
    return [(page, files) for page, files in found if files]


def bake(folder, name, out):
    target = out / "sprites"
    target.mkdir(parents=True, exist_ok=True)
    sprites, images, sources = {}, [], {}
    for page, files in pages(folder):
        image_name = f"sprites/{name}_{page}.png" if page else f"sprites/{name}.png"
        width, height, placed = bake_page(files, target / Path(image_name).name)
        images.append((image_name, width, height))
        for sprite, entry in placed.items():
            if sprite in sources:
                raise BakeError(f"{files[0].parent}: sprite {sprite!r} is also in {sources[sprite]}")
            sources[sprite] = files[0].parent
            if images[0][0] != image_name:
                entry["image"] = image_name
            sprites[sprite] = entry
    image_name, width, height = images[0] if images else (f"sprites/{name}.png", 0, 0)
    document = {"image": image_name, "width": width, "height": height, "pixelsPerUnit": SCALE}
    document.update(read_options(folder))
    document["sprites"] = sprites
    (target / f"{name}.json").write_text(json.dumps(document, indent=1) + "\n")


def read_options(folder):
    """The atlas's own settings from `atlas.json` in its folder: {"halvable": false} for one drawn larger than its
    design size, which must reach the GPU whole even on a small screen."""
    path = folder / "atlas.json"
    if not path.exists():
        return {}
    try:
        options = json.loads(path.read_text())
    except json.JSONDecodeError as error:
        raise BakeError(f"{path}: not valid JSON ({error})") from error
    if not isinstance(options, dict) or set(options) - {"halvable"} or not isinstance(options.get("halvable", True), bool):
        raise BakeError(f'{path}: only "halvable", true or false, is known')
    return options


# Atlas pixels round a piece whose look decides what it is: the texels that filtering reaches from inside it, in the
# picture whole and in one sent halved.
PIECE_REACH = 2
# The side of the patch that pieces of one colour are drawn from.
PATCH = 4


def cut(image, side):
    """Cuts a sprite's picture into squares of `side` (the last of each row and column shorter); returns the pieces
    that hold a picture as (x, y, w, h), those of one colour as {colour: [(x, y, w, h)]}, each judged with what
    filtering reaches round it (the edge repeated beyond the sprite, as its padding is), and leaves out the clear."""
    padded = np.pad(image, ((PIECE_REACH, PIECE_REACH), (PIECE_REACH, PIECE_REACH), (0, 0)), mode="edge")
    height, width = image.shape[:2]
    shown, flat = [], {}
    for y in range(0, height, side):
        for x in range(0, width, side):
            w, h = min(side, width - x), min(side, height - y)
            texels = padded[y : y + h + 2 * PIECE_REACH, x : x + w + 2 * PIECE_REACH].reshape(-1, 4)
            if not texels.any():
                continue
            if (texels == texels[0]).all():
                flat.setdefault(tuple(int(c) for c in texels[0]), []).append((x, y, w, h))
            else:
                shown.append((x, y, w, h))
    return shown, flat


def bake_page(files, target):
    """Renders and packs one page's SVGs into the picture `target`; returns its size and its sprites by name."""
    designs = [read_design(path) for path in files]
    sides = [read_pieces(path, border) for path, (_, _, _, border) in zip(files, designs)]
    images = [render(path, w, h) for path, (w, h, _, _) in zip(files, designs)]
    # What is packed: each whole sprite, else its pieces that hold a picture and a patch of each of its colours.
    # Where pieces are, every size is made even, so that each piece lies on the parity of its place in the sprite.
    cuts = [cut(image, side) if side else None for image, side in zip(images, sides)]
    even = (lambda n: n + n % 2) if any(cuts) else (lambda n: n)
    boxes = []  # (sprite index, what, (w, h)): what is None for a whole sprite, a piece, or ("patch", colour)
    for index, (image, pieces) in enumerate(zip(images, cuts)):
        if pieces is None:
            boxes.append((index, None, (image.shape[1], image.shape[0])))
            continue
        shown, flat = pieces
        boxes += [(index, piece, (piece[2], piece[3])) for piece in shown]
        boxes += [(index, ("patch", colour), (PATCH, PATCH)) for colour in flat]
    width, height, places = pack([(even(w), even(h)) for _, _, (w, h) in boxes])
    atlas = np.zeros((height, width, 4), np.uint8)
    sprites = {}
    # Each picture with its edge repeated into the padding, made once for all of its pieces.
    padded = [np.pad(image, ((PADDING, PADDING), (PADDING, PADDING), (0, 0)), mode="edge") for image in images]
    for (index, what, (w, h)), (x, y) in zip(boxes, places):
        path, (_, _, pivot, border), image = files[index], designs[index], images[index]
        name = path.name.removesuffix(".svg")
        if what is None:
            atlas[y - PADDING : y + h + PADDING, x - PADDING : x + w + PADDING] = padded[index]
            sprites[name] = {
                "x": x, "y": y, "w": w, "h": h, "pivot": pivot,
                "border": {side: round(border[side] * SCALE) for side in SIDES},
            }
            continue
        entry = sprites.setdefault(name, {
            "x": 0, "y": 0, "w": image.shape[1], "h": image.shape[0], "pivot": pivot,
            "border": {side: 0 for side in SIDES}, "pieces": [], "fills": [],
        })
        if what[0] == "patch":
            atlas[y - PADDING : y + h + PADDING, x - PADDING : x + w + PADDING] = what[1]
            # Drawn from the patch's middle, where filtering reads nothing but its colour.
            entry["fills"] += [[*piece, x + PATCH // 2, y + PATCH // 2] for piece in cuts[index][1][what[1]]]
            continue
        # A piece with its true neighbours round it: what filtering at its edge reads is what it reads in the sprite.
        px, py = what[0], what[1]
        atlas[y - PADDING : y + h + PADDING, x - PADDING : x + w + PADDING] = padded[index][py : py + h + 2 * PADDING,
                                                                                           px : px + w + 2 * PADDING]
        entry["pieces"].append([px, py, w, h, x, y])
    Image.fromarray(atlas).save(target, optimize=True)
    return width, height, sprites


def jobs(source):
    root = source / "sprites"
    for folder in sorted(p for p in root.glob("*") if p.is_dir()) if root.exists() else []:
        inputs = sorted(folder.rglob("*.svg")) + sorted(folder.rglob("*.slice.json")) + [Path(__file__).resolve()]
        inputs += [folder / "atlas.json"] if (folder / "atlas.json").exists() else []
        yield Job(f"sprites/{folder.name}", inputs, bake, (folder, folder.name), weight=1)
