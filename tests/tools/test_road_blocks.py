import math
import sys
import unittest

import numpy as np

import support
import modelkit as kit
from modelkit import preview

sys.path.insert(0, str(support.ROOT / "content" / "models"))
from lib import road  # noqa: E402

# Where the run's cameras stand, at their limits: over the outer lanes and the middle, low behind a special vehicle,
# at the run's height and high above it.
CAMERAS = [(x, y) for x in (-7.5, 0.0, 7.5) for y in (1.6, 8.5, 19.0)]


def fixture():
    """A short block with what the rules drop and what they must keep: the road and its paint, a deck with joints,
    buildings on both verges turned every way, a sloped roof, a tower whose top only the highest camera sees, and
    walls standing inside the cameras' range."""
    model = road.seen_model(kit, "fixture", ao=0.0, ground=1.0)
    model.add("road", kit.merge([
        road.slab(kit, 12.0, "#55575f", pieces=2), road.markings(kit, 12.0),
        road.kerbs(kit, 12.0, ("#ffffff", "#cc3333")), road.patch(kit, 2.0, 5.0, 2.0, 3.0, "#44464d"),
        road.side_bands(kit, 0.0, 12.0, 7.45, 8.05, "#3fae55", ticks="#ffffff")]))
    deck = kit.box((4.0, 0.35, 12.0), 0, "#a07548").at(-10.75, 0.175, 6.0)
    joints = [kit.box((4.0, 0.012, 0.05), 0, "#6a4a30").at(-10.75, 0.354, z) for z in np.arange(0.5, 12.0, 0.6)]
    houses = [kit.box((5.0, 4.0, 4.0), 0, "#e0683c").at(s * 13.0, 2.0, z) for s in (-1, 1) for z in (2.5, 9.0)]
    roof = kit.extrude([(-3.0, 0), (3.0, 0), (0, 1.5)], 10.0, 0, axis="z", color="#d9582f").at(13.0, 4.0, 6.0)
    walls = [kit.box((0.4, 3.0, 5.0), 0, "#cfccc4").at(x, 1.5, 6.0) for x in (-5.5, 5.5)]
    tower = kit.box((3.0, 12.0, 3.0), 0, "#b8513a").at(-14.0, 6.0, 10.0)
    model.add("scenery", kit.merge([deck, roof, tower] + walls + joints + houses))
    return model


def picture(triangles, colors, eye):
    """What a camera at `eye` looking 30 degrees down along +z shows, back faces culled as the game culls them."""
    normals = np.cross(triangles[:, 1] - triangles[:, 0], triangles[:, 2] - triangles[:, 0])
    front = np.einsum("ij,ij->i", normals, np.asarray(eye) - triangles[:, 0]) > 0
    down = math.radians(30)
    camera = preview.Camera(np.asarray(eye), np.asarray(eye) + np.array([0, -math.sin(down), math.cos(down)]), 55,
                            240, 160)
    _, frame = preview.rasterise(camera, triangles[front], colors[front])
    return frame


def drawn(model, all_faces):
    """The model's triangles (n, 3, 3) and flat colours (n, 3, 3), with every face or only those it writes."""
    shown, paint = [], []
    for part, frame, s in model.finished():
        world = s.positions @ frame[:3, :3].T + frame[:3, 3]
        lists = [part.mesh.tri] if all_faces else list(s.triangles.values())
        points = part.mesh.pos @ frame[:3, :3].T + frame[:3, 3] if all_faces else world
        for t in lists:
            shown.append(points[t])
            colors = part.mesh.col.mean(axis=1) if all_faces else s.colors[t].mean(axis=1)
            paint.append(np.repeat(colors[:, None, :], 3, axis=1))
    return np.concatenate(shown), np.concatenate(paint)


class RoadBlocks(unittest.TestCase):
    def test_a_block_without_its_unseen_faces_looks_the_same_from_every_run_camera(self):
        model = fixture()
        every, every_color = drawn(model, True)
        seen, seen_color = drawn(model, False)
        self.assertLess(len(seen), len(every) * 0.6, "the rules should drop the faces no camera faces")
        for x, y in CAMERAS:
            with self.subTest(camera=(x, y)):
                eye = (x, y, -8.0)
                whole = picture(every, every_color, eye)
                trimmed = picture(seen, seen_color, eye)
                differs = np.abs(whole - trimmed).max(axis=-1) > 0.02
                # The sides of joints under 2 cm tall go on purpose: at most a sliver of pixels along each.
                self.assertLess(differs.mean(), 0.003, f"{differs.sum()} pixels changed")

    def test_a_block_is_written_in_one_material_and_a_prop_keeps_its_own(self):
        lamp = kit.merge([kit.box((1, 1, 1), 0, "#888888"), kit.box((1, 1, 1), 0).glow("#ffee88").at(3, 0, 0)])
        block = road.seen_model(kit, "block")
        block.add("body", lamp)
        prop = road.seen_model(kit, "prop", one_material=False)
        prop.add("body", lamp)
        self.assertEqual([list(s.triangles) for _, _, s in block.finished()], [[kit.PAINT]])
        self.assertEqual([list(s.triangles) for _, _, s in prop.finished()], [[kit.PAINT, kit.GLOW]])

    def test_a_piece_laid_both_ways_keeps_its_faces_turned_along_z(self):
        def ends(turned):
            model = road.seen_model(kit, "rail", turned=turned, one_material=False)
            model.add("body", kit.box((0.5, 1.0, 4.0), 0, "#888888").at(0, 0.5, 0))
            (_, _, s), = model.finished()
            t = np.concatenate(list(s.triangles.values()))
            p = s.positions[t]
            n = np.cross(p[:, 1] - p[:, 0], p[:, 2] - p[:, 0])
            return int((n[:, 2] > 0).sum()), int((n[:, 2] < 0).sum())

        self.assertEqual(ends(False), (0, 2))
        self.assertEqual(ends(True), (2, 2))


if __name__ == "__main__":
    unittest.main()
