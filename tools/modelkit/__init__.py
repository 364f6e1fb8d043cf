"""The modelling kit: bevelled primitives, transforms, colour, named parts and a glTF writer.

A model source defines `build(kit)` and returns `kit.model(...)` with its parts added; `kit` is this package.
"""
from .loader import ModelError, load
from .mesh import GLASS, GLOW, PAINT, Mesh, merge, rgb, rotation_matrix
from .model import Model, Part
from .primitives import (bar, box, capsule, circle, cylinder, extrude, inset, lathe, loft, rounded_box, rounded_rect,
                         sphere, triangulate, wedge, wheel)


def model(name, ao=1.0, ground=0.55, ground_height=None):
    """An empty model; add parts with `.add(name, mesh, at=(x, y, z), rot=(x, y, z))`."""
    return Model(name, ao, ground, ground_height)


__all__ = [
    "GLASS", "GLOW", "bar", "PAINT", "Mesh", "Model", "ModelError", "Part", "box", "capsule", "circle", "cylinder",
    "extrude", "inset", "lathe", "load", "loft", "merge", "model", "rgb", "rotation_matrix", "rounded_box",
    "rounded_rect", "sphere", "triangulate", "wedge", "wheel",
]
