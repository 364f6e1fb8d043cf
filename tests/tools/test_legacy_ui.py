import hashlib
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import numpy as np
from PIL import Image, ImageFont

import support
from bakers import fonts, legacy_ui
from job import BakeError

DATA = support.ROOT / "tests" / "data" / "legacy"
TABLE = support.ROOT / "content" / "fonts" / "fonts.json"


def digests(folder):
    return {path.name: hashlib.sha1(path.read_bytes()).hexdigest() for path in sorted(folder.rglob("*.*"))}


class LegacyFont(unittest.TestCase):
    def bake(self, out):
        legacy_ui.bake_font(DATA / "title.bmfont.json", TABLE, "title", "tests/legacy", out)
        return out / "tests" / "legacy"

    def test_glyphs_lie_inked_inside_their_pages_and_advance_as_the_face_does(self):
        with tempfile.TemporaryDirectory() as scratch:
            folder = self.bake(Path(scratch))
            font = ElementTree.parse(folder / "title.xml").getroot().find("node/BitmapFont")
            pages = [np.array(Image.open(folder / Path(p.strip()).name))
                     for p in font.get("pages").split(",")]
        self.assertGreater(len(pages), 1)  # a display face at 44 fills more than one 256 page
        face = ImageFont.truetype(fonts.read_table(TABLE)["display"]["path"], 44)
        for item in font.find("chars"):
            code, page = int(item.get("code")), int(item.get("batchIndex"))
            x, y, w, h = (int(v) for v in item.get("rect").split())
            self.assertLessEqual(x + w, pages[page].shape[1])
            self.assertLessEqual(y + h, pages[page].shape[0])
            if chr(code) != " ":
                self.assertGreater(pages[page][y : y + h, x : x + w, 3].max(), 0, chr(code))
            # The toolkit moves the pen by offset x + advance.
            offset_x = float(item.get("offset").split()[0])
            self.assertAlmostEqual(offset_x + float(item.get("xAdvance")), face.getlength(chr(code)), places=2)
        pairs = {(int(k.get("firstChar")), int(k.get("secondChar"))) for k in font.find("kernings")}
        self.assertIn((ord("A"), ord("V")), pairs)

    def test_baking_twice_gives_the_same_files(self):
        with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
            self.assertEqual(digests(self.bake(Path(first))), digests(self.bake(Path(second))))

    def test_a_recipe_without_a_face_names_its_file(self):
        with tempfile.TemporaryDirectory() as scratch:
            recipe = Path(scratch) / "bad.bmfont.json"
            recipe.write_text('{"size": 20}')
            with self.assertRaisesRegex(BakeError, "bad.bmfont.json"):
                legacy_ui.bake_font(recipe, TABLE, "bad", "x", Path(scratch))


class LegacyAtlas(unittest.TestCase):
    def test_every_cut_is_its_image_at_one_texel_per_pixel(self):
        with tempfile.TemporaryDirectory() as scratch:
            out = Path(scratch)
            legacy_ui.bake_atlas(DATA / "kit.atlas", "kit", "tests/legacy", out)
            atlas = ElementTree.parse(out / "tests" / "legacy" / "kit.xml").getroot().find("node/UIAtlas")
            image = np.array(Image.open(out / "tests" / "legacy" / "kit.png"))
        self.assertEqual(atlas.get("atlas"), "tests/legacy/kit.png")
        cuts = {item.get("name"): [int(v) for v in item.get("rect").split()] for item in atlas.find("cuts")}
        self.assertEqual(set(cuts), {path.stem for path in (DATA / "kit.atlas").glob("*.svg")})
        self.assertEqual(cuts["panel"][2:], [72, 72])
        for name, (x, y, w, h) in cuts.items():
            self.assertGreater(image[y : y + h, x : x + w, 3].max(), 0, name)


if __name__ == "__main__":
    unittest.main()
