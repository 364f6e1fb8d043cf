"""Writes a finished model as binary glTF 2.0: one node per part, one primitive per material it uses.

The kit works in the game's left-handed axes (+x right); glTF is right-handed with +x to the model's left. The writer
turns one into the other, negating x and reversing each triangle, so that the file is true glTF (counter-clockwise
front faces, nothing mirrored) and a reader that negates x again gets the kit's numbers and windings back.
"""
import json
import struct

import numpy as np

from .mesh import MATERIAL_NAMES
from .model import quaternion

FLOAT, UNSIGNED_BYTE, UNSIGNED_SHORT, UNSIGNED_INT = 5126, 5121, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963
GLB_MAGIC, JSON_CHUNK, BIN_CHUNK = 0x46546C67, 0x4E4F534A, 0x004E4942
# From the game's axes to glTF's and back.
MIRROR = np.array([-1.0, 1.0, 1.0])

# Factors the engine may read beside the vertex colours: glass is glossy, glow ignores the light.
MATERIALS = {
    "paint": {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0.0, "roughnessFactor": 0.8}},
    "glass": {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0.0, "roughnessFactor": 0.15}},
    "glow": {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0.0, "roughnessFactor": 1.0},
             "emissiveFactor": [1, 1, 1]},
}


class _Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def add(self, array, component, kind, target, bounds=False, normalized=False):
        array = np.ascontiguousarray(array)
        while len(self.data) % 4:
            self.data.append(0)
        self.views.append({"buffer": 0, "byteOffset": len(self.data), "byteLength": array.nbytes, "target": target})
        self.data += array.tobytes()
        accessor = {"bufferView": len(self.views) - 1, "componentType": component, "count": len(array), "type": kind}
        if normalized:
            accessor["normalized"] = True
        if bounds:
            accessor["min"] = array.min(axis=0).tolist()
            accessor["max"] = array.max(axis=0).tolist()
        self.accessors.append(accessor)
        return len(self.accessors) - 1


def _color_bytes(colors):
    """Opaque colours as the 8-bit channels the game keeps: each the byte it would round a float colour to (single
    precision, halves up), so a quarter of the bytes give the same picture."""
    rgba = np.column_stack([np.clip(colors, 0, 1), np.ones(len(colors))]).astype(np.float32)
    return np.floor((rgba * np.float32(255)).astype(np.float64) + 0.5).astype(np.uint8)


def encode(model, finished):
    """The .glb bytes of `model`, whose parts `finished` = model.finished() has shaded."""
    buffer = _Buffer()
    meshes, nodes = [], []
    used = sorted({m for _, _, s in finished for m in s.triangles})
    material_index = {m: i for i, m in enumerate(used)}
    surfaces = {id(part): s for part, _, s in finished}

    def node(part):
        entry = {"name": part.name}
        if np.any(part.position):
            entry["translation"] = [float(v) for v in part.position * MIRROR]
        if any(part.rotation):
            # The same turn seen in the mirror: about the mirrored axis, the other way round.
            x, y, z, w = quaternion(*part.rotation)
            entry["rotation"] = [x, -y, -z, w]
        s = surfaces.get(id(part))
        if s is not None:
            entry["mesh"] = len(meshes)
            meshes.append({"name": part.name, "primitives": primitives(s)})
        index = len(nodes)
        nodes.append(entry)
        children = [node(child) for child in part.children]
        if children:
            entry["children"] = children
        return index

    def primitives(s):
        attributes = {
            "POSITION": buffer.add((s.positions * MIRROR).astype(np.float32), FLOAT, "VEC3", ARRAY_BUFFER, bounds=True),
            "NORMAL": buffer.add((s.normals * MIRROR).astype(np.float32), FLOAT, "VEC3", ARRAY_BUFFER),
            "COLOR_0": buffer.add(_color_bytes(s.colors), UNSIGNED_BYTE, "VEC4", ARRAY_BUFFER, normalized=True),
        }
        if s.uvs is not None:
            attributes["TEXCOORD_0"] = buffer.add(s.uvs.astype(np.float32), FLOAT, "VEC2", ARRAY_BUFFER)
        wide = len(s.positions) > 65535
        out = []
        for material, triangles in sorted(s.triangles.items()):
            flat = triangles[:, ::-1].reshape(-1).astype(np.uint32 if wide else np.uint16)
            indices = buffer.add(flat, UNSIGNED_INT if wide else UNSIGNED_SHORT, "SCALAR", ELEMENT_ARRAY_BUFFER)
            out.append({"attributes": dict(attributes), "indices": indices, "material": material_index[material], "mode": 4})
        return out

    root = node(model)
    document = {
        "asset": {"version": "2.0", "generator": "torvane modelkit",
                  "extras": {"triangles": model.triangle_count}},
        "scene": 0,
        "scenes": [{"name": model.name, "nodes": [root]}],
        "nodes": nodes,
        "meshes": meshes,
        "materials": [dict(MATERIALS[MATERIAL_NAMES[m]], name=MATERIAL_NAMES[m]) for m in used],
        "accessors": buffer.accessors,
        "bufferViews": buffer.views,
        "buffers": [{"byteLength": len(buffer.data)}],
    }
    text = json.dumps(document, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    binary = bytes(buffer.data) + b"\0" * (-len(buffer.data) % 4)
    total = 12 + 8 + len(text) + 8 + len(binary)
    return (struct.pack("<III", GLB_MAGIC, 2, total) + struct.pack("<II", len(text), JSON_CHUNK) + text
            + struct.pack("<II", len(binary), BIN_CHUNK) + binary)


def write(model, path):
    """Finishes `model` and writes it to `path`; returns the finished parts for whoever wants to look."""
    finished = model.finished()
    with open(path, "wb") as file:
        file.write(encode(model, finished))
    return finished


def read(data):
    """Parses .glb bytes into (json document, binary chunk), checking the container's structure."""
    magic, version, total = struct.unpack_from("<III", data, 0)
    if magic != GLB_MAGIC or version != 2 or total != len(data):
        raise ValueError("not a glTF 2.0 binary of the right length")
    length, kind = struct.unpack_from("<II", data, 12)
    if kind != JSON_CHUNK or length % 4:
        raise ValueError("first chunk is not padded JSON")
    document = json.loads(data[20 : 20 + length])
    offset = 20 + length
    bin_length, bin_kind = struct.unpack_from("<II", data, offset)
    if bin_kind != BIN_CHUNK or offset + 8 + bin_length != total:
        raise ValueError("second chunk is not the binary buffer")
    return document, data[offset + 8 : offset + 8 + bin_length]


def accessor_array(document, binary, index):
    """The numbers of one accessor, shaped (count, components)."""
    accessor = document["accessors"][index]
    view = document["bufferViews"][accessor["bufferView"]]
    dtype = {FLOAT: np.float32, UNSIGNED_BYTE: np.uint8, UNSIGNED_SHORT: np.uint16,
             UNSIGNED_INT: np.uint32}[accessor["componentType"]]
    width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[accessor["type"]]
    start = view["byteOffset"] + accessor.get("byteOffset", 0)
    return np.frombuffer(binary, dtype, accessor["count"] * width, start).reshape(accessor["count"], width)
