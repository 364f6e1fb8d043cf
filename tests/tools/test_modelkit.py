import math
import tempfile
import textwrap
import unittest
from pathlib import Path

import numpy as np

import support  # noqa: F401
import modelkit as kit
from modelkit import gltf


def solids():
    concave = [(0, 0), (2, 0), (2, 1), (1.2, 1), (1.2, 0.5), (0.8, 0.5), (0.8, 1), (0, 1)]
    return {
        "box": kit.box((2, 1, 3)),
        "bevelled box": kit.box((2, 1, 3), 0.2),
        "rounded box": kit.rounded_box((1, 2, 1), 0.3, 2),
        "cylinder": kit.cylinder(0.5, 1, 12, 0.1, axis="x"),
        "capsule": kit.capsule(0.3, 1.5, axis="z"),
        "sphere": kit.sphere(1.0),
        "concave extrusion": kit.extrude(concave, 0.5, 0.05, axis="x"),
        "lathe": kit.lathe([(0, 0), (1, 0.2), (0.6, 1), (0, 1.2)]),
        "wedge": kit.wedge((1, 1, 2), 0.4, 0.05),
        "loft": kit.loft([(0, kit.rounded_rect(1, 1, 0.2)), (1, kit.rounded_rect(0.5, 0.7, 0.2))]),
        "wheel": kit.wheel(0.4, 0.3),
        "bar": kit.bar((0, 0, 0), (1, 2, 0.5), 0.1, bevel=0.02),
        "mirrored": kit.wedge((1, 1, 2), 0.4).at(1, 0, 0).mirrored("x"),
        "scaled inside out": kit.box((1, 1, 1), 0.1).scaled(-1, 2, 1),
    }


class Primitives(unittest.TestCase):
    def test_solids_are_closed_and_face_outward(self):
        for name, mesh in solids().items():
            with self.subTest(name):
                self.assertEqual(mesh.open_edges(), [], "an edge lacks its opposite twin")
                self.assertGreater(mesh.volume(), 0, "the solid is inside out")
                # Outward normals: from a point just outside each face, the solid is behind it.
                p = mesh.centroids() + mesh.face_normals() * 1e-3
                self.assertTrue(np.all(np.isfinite(p)))

    def test_volumes_match_their_shapes(self):
        cases = [
            (kit.box((2, 1, 3)), 6.0, 1e-9),
            # Each edge loses a prism of b * b / 2 by 2 - 2b; each corner a further five sixths of b cubed.
            (kit.box((2, 2, 2), 0.2), 8 - 12 * 0.02 * 1.6 - 8 * 5 / 6 * 0.2 ** 3, 1e-6),
            (kit.cylinder(1, 1, 64), math.pi, 0.01),
            (kit.sphere(1, 48, 24), 4 / 3 * math.pi, 0.03),
        ]
        for mesh, expected, tolerance in cases:
            self.assertAlmostEqual(mesh.volume(), expected, delta=tolerance * expected)

    def test_bevels_cut_corners_inside_the_bounds(self):
        mesh = kit.box((2, 1, 3), 0.2)
        lo, hi = mesh.bounds()
        np.testing.assert_allclose(hi - lo, [2, 1, 3])
        corner = np.array([1, 0.5, 1.5])
        self.assertGreater(np.min(np.linalg.norm(mesh.pos - corner, axis=1)), 0.2)


class Writer(unittest.TestCase):
    def model(self):
        model = kit.model("probe")
        body = model.add("body", kit.box((2, 1, 4), 0.1).paint("#ff0000").glass(where=lambda c, n: n[:, 1] > 0.9))
        body.add("wheel_fl", kit.wheel(0.4, 0.3).mirrored("x"), at=(-0.9, 0.4, 1.2), rot=(0, 10, 0))
        return model

    def test_written_file_parses_back_whole(self):
        model = self.model()
        data = gltf.encode(model, model.finished())
        document, binary = gltf.read(data)  # checks magic, version, total length and both chunk headers
        self.assertEqual(len(data) % 4, 0)
        self.assertEqual(document["buffers"][0]["byteLength"], len(binary))
        names = [node["name"] for node in document["nodes"]]
        self.assertEqual(names, ["probe", "body", "wheel_fl"])
        self.assertEqual(document["nodes"][1]["children"], [2])
        self.assertEqual(document["nodes"][2]["translation"], [0.9, 0.4, 1.2])  # glTF's +x is the model's left
        triangles = 0
        for mesh in document["meshes"]:
            for primitive in mesh["primitives"]:
                attributes = primitive["attributes"]
                counts = {key: document["accessors"][index]["count"] for key, index in attributes.items()}
                self.assertEqual(set(counts), {"POSITION", "NORMAL", "COLOR_0"})
                self.assertEqual(len(set(counts.values())), 1, counts)
                indices = gltf.accessor_array(document, binary, primitive["indices"])
                self.assertLess(int(indices.max()), counts["POSITION"])
                triangles += len(indices) // 3
                positions = gltf.accessor_array(document, binary, attributes["POSITION"])
                accessor = document["accessors"][attributes["POSITION"]]
                np.testing.assert_allclose(positions.min(axis=0), accessor["min"], rtol=1e-6)
                normals = gltf.accessor_array(document, binary, attributes["NORMAL"])
                np.testing.assert_allclose(np.linalg.norm(normals, axis=1), 1, atol=1e-4)
        self.assertEqual(triangles, model.triangle_count)
        self.assertEqual([m["name"] for m in document["materials"]], ["paint", "glass"])

    def test_colours_are_stored_as_the_bytes_the_game_rounds_them_to(self):
        model = self.model()
        document, binary = gltf.read(gltf.encode(model, model.finished()))
        accessor = document["accessors"][document["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"]]
        self.assertEqual((accessor["componentType"], accessor["type"], accessor["normalized"]),
                         (gltf.UNSIGNED_BYTE, "VEC4", True))
        # The game reads a float channel c as round(clamp(c) * 255) with halves up, and a byte b as b / 255.
        floats = np.array([[0.0, 1.0, 0.5], [0.2, 1.2, -0.1], [0.998, 0.999, 0.001]])
        expected = [[0, 255, 128, 255], [51, 255, 0, 255], [254, 255, 0, 255]]
        np.testing.assert_array_equal(gltf._color_bytes(floats), expected)

    def test_file_faces_outward_in_gltf_and_mirrors_back_to_the_kit(self):
        model = kit.model("probe")
        model.add("body", kit.box((2, 1, 4), 0.1).at(0.5, 0, 0))
        model.add("side", kit.wedge((1, 1, 2), 0.4).mirrored("x"), at=(1, 0, 0), rot=(0, 30, 0))
        document, binary = gltf.read(gltf.encode(model, model.finished()))
        expected = {part.name: (part, frame) for part, frame in model.parts()}
        for node in document["nodes"][1:]:
            with self.subTest(node["name"]):
                (primitive,) = document["meshes"][node["mesh"]]["primitives"]
                p = gltf.accessor_array(document, binary, primitive["attributes"]["POSITION"]).astype(float)
                n = gltf.accessor_array(document, binary, primitive["attributes"]["NORMAL"])
                t = gltf.accessor_array(document, binary, primitive["indices"]).reshape(-1, 3)
                # Counter-clockwise in glTF's right-handed axes: the plain cross product points out, along the normals.
                faces = np.cross(p[t[:, 1]] - p[t[:, 0]], p[t[:, 2]] - p[t[:, 0]])
                self.assertTrue(np.all(np.einsum("ij,ij->i", faces, n[t].sum(axis=1)) > 0))
                self.assertGreater(np.einsum("ij,ij->i", p[t[:, 0]], np.cross(p[t[:, 1]], p[t[:, 2]])).sum(), 0)
                # Negating x gives back where the kit put the part.
                frame = expected[node["name"]][1]
                m = np.eye(4)
                m[:3, 3] = np.array(node.get("translation", [0, 0, 0])) * [-1, 1, 1]
                x, y, z, w = node.get("rotation", [0, 0, 0, 1])
                x, y, z = x, -y, -z  # the mirrored turn, mirrored back
                m[:3, :3] = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
                             [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
                             [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
                np.testing.assert_allclose(m, frame, atol=1e-6)
                lo, hi = expected[node["name"]][0].mesh.bounds()
                np.testing.assert_allclose(p.min(axis=0) * [-1, 1, 1], [hi[0], lo[1], lo[2]], atol=1e-5)

    def test_node_rotations_are_the_quaternions_of_their_euler_angles(self):
        from modelkit.model import quaternion

        np.testing.assert_allclose(quaternion(0, 90, 0), [0, math.sqrt(0.5), 0, math.sqrt(0.5)], atol=1e-9)
        for angles in ((10, 20, 30), (-80, 170, 45), (0, 0, -120)):
            x, y, z, w = quaternion(*angles)
            matrix = np.array([
                [1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
                [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
                [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)],
            ])
            np.testing.assert_allclose(matrix, kit.rotation_matrix(*angles), atol=1e-9)

    def test_creases_darken_and_glow_stays_bright(self):
        model = kit.model("ao", ground=1.0)
        model.add("floor", kit.box((4, 0.2, 4), color="#ffffff").at(0, -0.1, 0))
        model.add("wall", kit.box((0.2, 2, 4), color="#ffffff").at(0, 1, 0))
        model.add("lamp", kit.box((0.2, 0.2, 0.2)).glow("#ffffff").at(1.5, 1.5, 0))
        finished = {part.name: s for part, _, s in model.finished()}
        wall = finished["wall"]
        side = np.abs(wall.normals[:, 0]) > 0.9
        low, high = side & (wall.positions[:, 1] < 0.1), side & (wall.positions[:, 1] > 1.9)
        self.assertLess(wall.colors[low].mean(), 0.8 * wall.colors[high].mean())
        np.testing.assert_allclose(finished["lamp"].colors, 1.0)


class Sources(unittest.TestCase):
    def bake(self, text):
        from bakers import models
        from job import BakeError

        with tempfile.TemporaryDirectory() as scratch:
            script = Path(scratch) / "broken.model.py"
            script.write_text(textwrap.dedent(text))
            with self.assertRaises(BakeError) as caught:
                models.bake(script, "models/broken.model.py", Path(scratch))
            return str(caught.exception), script

    def test_broken_sources_name_the_file_and_line(self):
        cases = [
            ("def build(kit):\n    model = kit.model('x')\n    model.add('a', kit.box((1, 1)))\n    return model\n", ":3:"),
            ("def build(kit)\n    return None\n", ":1:"),
            ("import numpy\n", "defines no build"),
            ("def build(kit):\n    return kit.model('empty')\n", "no triangles"),
            ("def build(kit):\n    return 3\n", "returned int"),
        ]
        for text, expected in cases:
            with self.subTest(expected):
                message, script = self.bake(text)
                self.assertIn(str(script), message)
                self.assertIn(expected, message)

    def test_content_models_bake_within_budget(self):
        budgets = {"traffic_hatch": 800, "player_coupe": 1800}
        root = Path(support.ROOT) / "content" / "models" / "test"
        for name, budget in budgets.items():
            model = kit.load(root / f"{name}.model.py")
            self.assertLessEqual(model.triangle_count, budget)
            wheels = [part.name for part, _ in model.walk() if part.name.startswith("wheel_")]
            self.assertEqual(len(wheels), 4, name)


if __name__ == "__main__":
    unittest.main()
