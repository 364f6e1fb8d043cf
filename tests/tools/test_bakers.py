import json
import random
import tempfile
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

import support
from bakers import fonts, sprites
from job import BakeError


def overlaps(a, b, padding):
    return not (a[0] + a[2] + padding <= b[0] or b[0] + b[2] + padding <= a[0]
                or a[1] + a[3] + padding <= b[1] or b[1] + b[3] + padding <= a[1])


class Atlas(unittest.TestCase):
    def test_packed_rectangles_keep_their_padding_apart_and_inside(self):
        generator = random.Random(7)
        for count in (1, 5, 40):
            sizes = [(generator.randint(4, 300), generator.randint(4, 200)) for _ in range(count)]
            width, height, places = sprites.pack(sizes)
            rects = [(x, y, w, h) for (x, y), (w, h) in zip(places, sizes)]
            for i, a in enumerate(rects):
                self.assertGreaterEqual(min(a[0], a[1]), sprites.PADDING)
                self.assertLessEqual(a[0] + a[2] + sprites.PADDING, width)
                self.assertLessEqual(a[1] + a[3] + sprites.PADDING, height)
                for b in rects[i + 1 :]:
                    self.assertFalse(overlaps(a, b, 2 * sprites.PADDING), (a, b))

    def test_small_sprites_fill_the_height_beside_a_tall_one(self):
        # A shelf as tall as the tall sprite leaves most of its height empty beside it; the small squares fit there.
        sizes = [(100, 400)] + [(100, 100)] * 16
        width, height, places = sprites.pack(sizes)
        padded = sum((w + 2 * sprites.PADDING) * (h + 2 * sprites.PADDING) for w, h in sizes)
        self.assertLessEqual(width * height, 1.25 * padded, (width, height))

    def test_test_atlas_matches_its_image(self):
        with tempfile.TemporaryDirectory() as scratch:
            out = Path(scratch)
            sprites.bake(support.ROOT / "content" / "sprites" / "test", "test", out)
            document = json.loads((out / "sprites" / "test.json").read_text())
            image = np.array(Image.open(out / "sprites" / "test.png"))
        self.assertEqual((document["width"], document["height"]), (image.shape[1], image.shape[0]))
        self.assertEqual(set(document["sprites"]), {"panel", "button_green", "button_green_pressed", "coin"})
        panel = document["sprites"]["panel"]
        self.assertEqual((panel["w"], panel["h"]), (192, 192))  # designed at 96, drawn at twice that
        self.assertEqual(panel["border"], {"top": 64, "right": 64, "bottom": 64, "left": 64})  # from data-slice
        self.assertEqual(document["sprites"]["button_green"]["border"]["top"], 56)  # from button_green.slice.json
        self.assertEqual(document["sprites"]["coin"]["pivot"], [0.5, 0.45])
        for name, s in document["sprites"].items():
            x, y, w, h = s["x"], s["y"], s["w"], s["h"]
            self.assertGreater(image[y : y + h, x : x + w, 3].max(), 0, name)
            # Edge pixels are repeated into the padding, so a filtered sample at the border never sees a neighbour.
            np.testing.assert_array_equal(image[y - 1, x : x + w], image[y, x : x + w])
            np.testing.assert_array_equal(image[y : y + h, x + w], image[y : y + h, x + w - 1])

    def test_a_sub_folder_is_a_page_of_its_own_and_its_sprites_keep_their_names(self):
        def square(folder, name, size, colour):
            folder.mkdir(parents=True, exist_ok=True)
            (folder / f"{name}.svg").write_text(
                f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}">'
                f'<rect width="{size}" height="{size}" fill="{colour}"/></svg>')

        with tempfile.TemporaryDirectory() as scratch:
            source, out = Path(scratch) / "kit", Path(scratch) / "out"
            square(source, "dot", 8, "#ff0000")
            square(source / "title", "logo", 100, "#0000ff")
            sprites.bake(source, "kit", out)
            document = json.loads((out / "sprites" / "kit.json").read_text())
            main = np.array(Image.open(out / "sprites" / "kit.png"))
            title = np.array(Image.open(out / "sprites" / "kit_title.png"))
            self.assertEqual(document["image"], "sprites/kit.png")
            self.assertEqual((document["width"], document["height"]), (main.shape[1], main.shape[0]))
            self.assertEqual(main.shape[:2], (64, 64), "the main page holds the dot alone")
            dot, logo = document["sprites"]["dot"], document["sprites"]["logo"]
            self.assertNotIn("image", dot)
            self.assertEqual(logo["image"], "sprites/kit_title.png")
            self.assertEqual(tuple(title[logo["y"] + 100, logo["x"] + 100]), (0, 0, 255, 255))
            self.assertEqual(tuple(main[dot["y"] + 8, dot["x"] + 8]), (255, 0, 0, 255))
            self.assertNotIn("halvable", document)

            # An atlas drawn larger than its design says so; anything else in its settings is refused.
            (source / "atlas.json").write_text('{"halvable": false}')
            sprites.bake(source, "kit", out)
            self.assertIs(json.loads((out / "sprites" / "kit.json").read_text())["halvable"], False)
            for bad in ('{"halvable": "no"}', '{"halveable": false}', "[false"):
                (source / "atlas.json").write_text(bad)
                with self.assertRaises(BakeError) as caught:
                    sprites.bake(source, "kit", out)
                self.assertIn("atlas.json", str(caught.exception))
            (source / "atlas.json").unlink()

            # One name in two pages would make a sprite's path ambiguous.
            square(source / "title", "dot", 8, "#00ff00")
            with self.assertRaises(BakeError) as caught:
                sprites.bake(source, "kit", out)
            self.assertIn("'dot'", str(caught.exception))

    def test_a_sprite_in_pieces_keeps_every_texel_that_filtering_reads(self):
        # A ring round a disc of one shade, clear in its corners, as the prize wheel's rim is.
        ring = ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"{}>'
                '<circle cx="50" cy="50" r="48" fill="#0f1a3d" opacity="0.35"/>'
                '<circle cx="50" cy="50" r="42" fill="none" stroke="#ffb61f" stroke-width="8"/></svg>')
        with tempfile.TemporaryDirectory() as scratch:
            source, out = Path(scratch) / "kit", Path(scratch) / "out"
            source.mkdir()
            (source / "ring.svg").write_text(ring.format(""))
            sprites.bake(source, "kit", out)
            whole = json.loads((out / "sprites" / "kit.json").read_text())["sprites"]["ring"]
            picture = np.array(Image.open(out / "sprites" / "kit.png"))
            # The sprite as filtering reads it, its edge repeated beyond it.
            reach = sprites.PADDING
            sprite = picture[whole["y"] - reach : whole["y"] + 200 + reach, whole["x"] - reach : whole["x"] + 200 + reach]

            (source / "ring.svg").write_text(ring.format(' data-pieces="20"'))
            sprites.bake(source, "kit", out)
            document = json.loads((out / "sprites" / "kit.json").read_text())
            cut = document["sprites"]["ring"]
            atlas = np.array(Image.open(out / "sprites" / "kit.png"))
            self.assertEqual((cut["w"], cut["h"]), (200, 200))
            self.assertLess(atlas.shape[0] * atlas.shape[1], picture.shape[0] * picture.shape[1])
            seen = np.zeros((10, 10), bool)
            for x, y, w, h, ax, ay in cut["pieces"]:
                self.assertEqual((x % 2, y % 2), (ax % 2, ay % 2), "a piece keeps the parity of its place")
                np.testing.assert_array_equal(atlas[ay - reach : ay + h + reach, ax - reach : ax + w + reach],
                                              sprite[y : y + h + 2 * reach, x : x + w + 2 * reach])
                seen[y // 20, x // 20] = True
            self.assertTrue(cut["fills"], "the disc's inside is drawn from a patch")
            for x, y, w, h, ax, ay in cut["fills"]:
                texels = sprite[y : y + h + 2 * reach, x : x + w + 2 * reach].reshape(-1, 4)
                self.assertTrue((texels == texels[0]).all())
                patch = atlas[ay - reach : ay + reach, ax - reach : ax + reach].reshape(-1, 4)
                self.assertTrue((patch == texels[0]).all())
                seen[y // 20, x // 20] = True
            # What is in neither is clear, with all that filtering reaches round it.
            for row, column in zip(*np.nonzero(~seen)):
                y, x = row * 20, column * 20
                self.assertFalse(sprite[y : y + 20 + 2 * reach, x : x + 20 + 2 * reach].any(), (x, y))
            self.assertGreater((~seen).sum(), 0)

            for bad in ('data-pieces="15"', 'data-pieces="big"', 'data-pieces="20" data-slice="4 4 4 4"'):
                (source / "ring.svg").write_text(ring.format(" " + bad))
                with self.assertRaises(BakeError) as caught:
                    sprites.bake(source, "kit", out)
                self.assertIn("ring.svg", str(caught.exception))

    def test_bad_svg_names_the_file(self):
        cases = {
            "no_size.svg": '<svg xmlns="http://www.w3.org/2000/svg"/>',
            "broken.svg": '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect></svg>',
            "fat_slice.svg": '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" data-slice="5 5 5 5"/>',
        }
        for name, text in cases.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as scratch:
                path = Path(scratch) / name
                path.write_text(text)
                with self.assertRaises(BakeError) as caught:
                    sprites.read_design(path)
                self.assertIn(str(path), str(caught.exception))


class Fonts(unittest.TestCase):
    def test_named_faces_are_copied_and_a_missing_one_names_its_package(self):
        with tempfile.TemporaryDirectory() as scratch:
            scratch = Path(scratch)
            present = scratch / "Face.otf"
            present.write_bytes(b"font")
            table = scratch / "fonts.json"
            table.write_text(json.dumps({
                "display": {"package": "fonts-present", "path": str(present)},
                "text": {"package": "fonts-absent", "path": str(scratch / "Missing.ttf")},
            }))
            self.assertEqual([job.name for job in fonts.jobs_from(table)], ["fonts/display", "fonts/text"])
            fonts.copy(table, "display", scratch / "out")
            self.assertEqual((scratch / "out" / "fonts" / "display.otf").read_bytes(), b"font")
            with self.assertRaises(BakeError) as caught:
                fonts.copy(table, "text", scratch / "out")
            self.assertIn("fonts-absent", str(caught.exception))
            self.assertIn(str(table), str(caught.exception))


if __name__ == "__main__":
    unittest.main()
