"""The legacy overlay toolkit's content: atlases and bitmap fonts, each baked to a prefab that the toolkit's manager
loads by path (its `resourceBatches` and `resourceFonts`).

- A folder `<name>.atlas/` of SVGs becomes `<name>.png`, at one texel per screen pixel, and `<name>.xml`, a prefab
  whose node `<name>` carries a `UIAtlas` with one cut per SVG, named after its file.
- A recipe `<name>.bmfont.json` becomes the glyph pages `<name>_<page>.png` and `<name>.xml`, a prefab whose node
  `<name>` carries a `BitmapFont`. The recipe names a face of `fonts/fonts.json`:
  {"face": "display", "size": 40, "chars": " !...", "fill": "#ffffff", "outline": 3, "outlineColor": "#1b2452",
   "pageSize": 256, "capacityPerPage": 128}

Sources under content/ bake beside their path; the test scenes' sources under tests/data/ bake to tests/<path>.
"""
import json
import math
import subprocess
import tempfile
from pathlib import Path
from xml.sax.saxutils import quoteattr

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from bakers import fonts, sprites
from job import BakeError, Job

PADDING = 1  # empty texels around each glyph and cut, so that filtering never reaches a neighbour
PRINTABLE = "".join(chr(c) for c in range(32, 127))
KERNING_MIN = 0.5  # pixels; smaller pairs are not worth a record


def _render_svg(path):
    width, height, _, _ = sprites.read_design(path)
    with tempfile.TemporaryDirectory() as scratch:
        target = Path(scratch) / "out.png"
        command = ["rsvg-convert", "-w", str(round(width)), "-h", str(round(height)), "-f", "png", "-o", str(target),
                   str(path)]
        try:
            result = subprocess.run(command, capture_output=True, text=True)
        except FileNotFoundError:
            raise BakeError(f"{path}: rsvg-convert is missing; install the Debian package librsvg2-bin") from None
        if result.returncode != 0:
            raise BakeError(f"{path}: {result.stderr.strip() or 'rsvg-convert failed'}")
        return np.array(Image.open(target).convert("RGBA"))


def _prefab(name, component):
    return f'<prefab>\n  <node name={quoteattr(name)}>\n{component}  </node>\n</prefab>\n'


def bake_atlas(folder, name, asset_dir, out):
    files = sorted(folder.glob("*.svg"))
    if not files:
        raise BakeError(f"{folder}: an atlas needs at least one SVG")
    images = [_render_svg(path) for path in files]
    width, height, places = sprites.pack([(image.shape[1], image.shape[0]) for image in images], PADDING)
    atlas = np.zeros((height, width, 4), np.uint8)
    cuts = []
    for path, image, (x, y) in zip(files, images, places):
        h, w = image.shape[:2]
        atlas[y : y + h, x : x + w] = image
        cuts.append(f'        <item name={quoteattr(path.stem)} rect="{x} {y} {w} {h}"/>\n')
    target = out / asset_dir
    target.mkdir(parents=True, exist_ok=True)
    Image.fromarray(atlas).save(target / f"{name}.png", optimize=True)
    component = (f'    <UIAtlas atlas="{asset_dir}/{name}.png" capacity="{4 * len(files)}">\n      <cuts>\n'
                 + "".join(cuts) + "      </cuts>\n    </UIAtlas>\n")
    (target / f"{name}.xml").write_text(_prefab(name, component))


def _read_recipe(path):
    try:
        recipe = json.loads(path.read_text())
    except json.JSONDecodeError as error:
        raise BakeError(f"{path}:{error.lineno}: {error.msg}") from None
    unknown = set(recipe) - {"face", "size", "chars", "fill", "outline", "outlineColor", "pageSize",
                             "capacityPerPage", "extraSpacing"}
    if unknown or "face" not in recipe or "size" not in recipe:
        raise BakeError(f"{path}: a font recipe needs a \"face\" and a \"size\"; unknown keys {sorted(unknown)}")
    return recipe


def _shelves(sizes, side):
    """Places (w, h) boxes on pages of side x side in shelves, tallest first: [(page, x, y)]."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    places, page, x, y, shelf = [None] * len(sizes), 0, 0, 0, 0
    for i in order:
        w, h = sizes[i][0] + 2 * PADDING, sizes[i][1] + 2 * PADDING
        if w > side or h > side:
            raise BakeError(f"a glyph of {sizes[i][0]} x {sizes[i][1]} does not fit a page of {side}")
        if x + w > side:
            x, y, shelf = 0, y + shelf, 0
        if y + h > side:
            page, x, y, shelf = page + 1, 0, 0, 0
        places[i] = (page, x + PADDING, y + PADDING)
        x, shelf = x + w, max(shelf, h)
    return places


def bake_font(recipe_path, table, name, asset_dir, out):
    recipe = _read_recipe(recipe_path)
    faces = fonts.read_table(table)
    if recipe["face"] not in faces:
        raise BakeError(f"{recipe_path}: no face {recipe['face']!r} in {table}")
    face = faces[recipe["face"]]
    if not Path(face["path"]).is_file():
        raise BakeError(f"{recipe_path}: {face['path']} is missing; install the Debian package {face['package']}")
    font = ImageFont.truetype(face["path"], int(recipe["size"]))
    chars = recipe.get("chars", PRINTABLE)
    stroke = int(recipe.get("outline", 0))
    fill = recipe.get("fill", "#ffffff")
    stroke_fill = recipe.get("outlineColor", "#000000")
    side = int(recipe.get("pageSize", 256))
    ascent, descent = font.getmetrics()

    glyphs = []
    for char in chars:
        left, top, right, bottom = font.getbbox(char, stroke_width=stroke)
        glyphs.append((char, left, top, max(right - left, 0), max(bottom - top, 0), font.getlength(char)))
    places = _shelves([(g[3], g[4]) for g in glyphs], side)
    pages = [Image.new("RGBA", (side, side), (0, 0, 0, 0)) for _ in range(max(p[0] for p in places) + 1)]
    records = []
    for (char, left, top, w, h, advance), (page, x, y) in zip(glyphs, places):
        if w and h:
            ImageDraw.Draw(pages[page]).text((x - left, y - top), char, font=font, fill=fill, stroke_width=stroke,
                                             stroke_fill=stroke_fill)
        # The toolkit advances the pen by offset x + advance, so the offset is taken out of the advance.
        records.append(f'        <item code="{ord(char)}" rect="{x} {y} {w} {h}" offset="{left} {top + stroke}" '
                       f'batchIndex="{page}" xAdvance="{advance - left:.3f}"/>\n')
    kernings = []
    for first in chars:
        for second in chars:
            amount = font.getlength(first + second) - font.getlength(first) - font.getlength(second)
            if abs(amount) >= KERNING_MIN:
                kernings.append(f'        <item firstChar="{ord(first)}" secondChar="{ord(second)}" '
                                f'amount="{amount:.2f}"/>\n')
    target = out / asset_dir
    target.mkdir(parents=True, exist_ok=True)
    page_paths = []
    for index, image in enumerate(pages):
        image.save(target / f"{name}_{index + 1}.png", optimize=True)
        page_paths.append(f"{asset_dir}/{name}_{index + 1}.png")
    line_height = ascent + descent + 2 * stroke
    component = (f'    <BitmapFont fontName={quoteattr(name)} fontFace={quoteattr(recipe["face"])} '
                 f'fontSize="{recipe["size"]}" lineHeight="{line_height}" '
                 f'capacityPerPage="{int(recipe.get("capacityPerPage", 64))}" '
                 f'extraSpacing="{float(recipe.get("extraSpacing", 0))}" pages="{", ".join(page_paths)}">\n'
                 f'      <chars>\n{"".join(records)}      </chars>\n'
                 f'      <kernings>\n{"".join(kernings)}      </kernings>\n    </BitmapFont>\n')
    (target / f"{name}.xml").write_text(_prefab(name, component))


def _roots(source):
    yield source, Path()
    tests = source.parent / "tests" / "data"
    if tests.is_dir():
        yield tests, Path("tests")


def jobs(source):
    table = source / "fonts" / "fonts.json"
    own = [Path(__file__).resolve(), Path(sprites.__file__).resolve(), Path(fonts.__file__).resolve()]
    for root, prefix in _roots(source):
        for folder in sorted(p for p in root.rglob("*.atlas") if p.is_dir()):
            asset_dir = (prefix / folder.parent.relative_to(root)).as_posix()
            name = folder.name.removesuffix(".atlas")
            yield Job(f"legacy/{asset_dir}/{name}", sorted(folder.glob("*.svg")) + own, bake_atlas,
                      (folder, name, asset_dir))
        for recipe in sorted(root.rglob("*.bmfont.json")):
            asset_dir = (prefix / recipe.parent.relative_to(root)).as_posix()
            name = recipe.name.removesuffix(".bmfont.json")
            face_files = [Path(face["path"]) for face in fonts.read_table(table).values()] if table.exists() else []
            inputs = [recipe, table] + [path for path in face_files if path.is_file()] + own
            yield Job(f"legacy/{asset_dir}/{name}", inputs, bake_font, (recipe, table, name, asset_dir), weight=1)
