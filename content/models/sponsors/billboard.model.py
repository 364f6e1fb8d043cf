"""A roadside billboard: two steel legs, a catwalk and a framed face that carries a sponsor's picture.

The face is the second material of the model, mapped once across its width and height (u to the right, v up as seen
from the road), so that any picture of a 2 : 1 shape fills it."""
import numpy as np

WIDTH, HEIGHT, BOTTOM = 8.0, 4.0, 3.2


def build(kit):
    model = kit.model("billboard", ground=0.6)
    legs = [kit.box((0.35, BOTTOM + HEIGHT * 0.6, 0.35), 0.04, "#5c636e").at(x, (BOTTOM + HEIGHT * 0.6) / 2, 0.25)
            for x in (-2.6, 2.6)]
    braces = [kit.bar((x, 0.4, 0.25), (x + 1.2 * side, BOTTOM - 0.3, 0.25), 0.12, color="#4a5059")
              for x, side in ((-2.6, 1), (2.6, -1))]
    catwalk = kit.box((WIDTH + 0.4, 0.12, 0.7), 0.02, "#6b7280").at(0, BOTTOM - 0.2, -0.25)
    frame = kit.box((WIDTH + 0.3, HEIGHT + 0.3, 0.22), 0.05, "#e9ecef").at(0, BOTTOM + HEIGHT / 2, 0.12)
    lamps = [kit.box((0.5, 0.16, 0.3), 0.03, "#343a40").at(x, BOTTOM + HEIGHT + 0.3, -0.3) for x in (-2.5, 0, 2.5)]
    face = kit.Mesh([(-WIDTH / 2, BOTTOM, 0), (WIDTH / 2, BOTTOM, 0), (WIDTH / 2, BOTTOM + HEIGHT, 0),
                     (-WIDTH / 2, BOTTOM + HEIGHT, 0)], [(0, 2, 1), (0, 3, 2)], color="#ffffff")
    face = face.at(0, 0, -0.005)
    face.mat[:] = kit.GLASS
    corners = face.corners()
    u = (corners[..., 0] + WIDTH / 2) / WIDTH
    v = (corners[..., 1] - BOTTOM) / HEIGHT
    face.uv = np.stack([u, 1.0 - v], axis=-1)
    model.add("body", kit.merge(legs + braces + [catwalk, frame] + lamps + [face]))
    return model
