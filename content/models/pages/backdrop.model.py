"""The menu pages' sky: the interface kit's backdrop gradient (light blue at the top, deep blue at the foot) as vertex
colours on a flat board 40 wide and 7 high, facing -z. Drawn opaque and untextured, it costs a software renderer far
less than the same gradient as a blended, sampled sprite over the whole screen."""

import numpy as np

TOP = "#3aa8f5"
MIDDLE = "#2a6fd6"
BOTTOM = "#1d3f9c"
WIDTH = 40.0
HEIGHT = 7.0
MIDDLE_AT = 0.55  # of the height, from the top, as the sprite's gradient has it
DEPTH = 0.02


def band(kit, top_y, bottom_y, top_color, bottom_color):
    """A board from bottom_y to top_y whose colour runs from top_color down to bottom_color."""
    high, low = kit.rgb(top_color), kit.rgb(bottom_color)

    def gradient(points):
        share = np.clip((points[:, 1] - bottom_y) / (top_y - bottom_y), 0.0, 1.0)[:, None]
        return low + (high - low) * share

    board = kit.box((WIDTH, top_y - bottom_y, DEPTH), color="#ffffff").at(0, (top_y + bottom_y) / 2, 0)
    return board.shade(gradient)


def build(kit):
    model = kit.model("backdrop", ao=1.0, ground=1.0)
    top, bottom = HEIGHT / 2, -HEIGHT / 2
    middle = top - HEIGHT * MIDDLE_AT
    model.add("sky", band(kit, top, middle, TOP, MIDDLE) + band(kit, middle, bottom, MIDDLE, BOTTOM))
    return model
