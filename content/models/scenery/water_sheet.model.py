"""A sheet of open water, 20 wide and 48 long, for the ripples that scroll over a block's sea or harbour.

Origin at its near inner corner; it reaches +x and +z, facing up. Its texture repeats every 4 units each way.
"""
LENGTH, WIDTH = 48.0, 20.0


def build(kit):
    model = kit.model("water_sheet", ao=0.0, ground=1.0)
    sheet = kit.Mesh([(0, 0, 0), (WIDTH, 0, 0), (WIDTH, 0, LENGTH), (0, 0, LENGTH)], [(0, 2, 1), (0, 3, 2)],
                     color="#ffffff")
    model.add("water", sheet.uv_planar("xz", 0.25))
    return model
