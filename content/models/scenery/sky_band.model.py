"""The far sky band: an upright sheet 360 wide and 60 high that stands ahead of the view, for the clouds that drift
across the top of the picture.

Origin at the middle of its bottom edge; it reaches +y and faces -z, towards the view. v runs 0 to 1 up its height,
u one unit every 60.
"""
WIDTH, HEIGHT = 360.0, 60.0


def build(kit):
    model = kit.model("sky_band", ao=0.0, ground=1.0)
    half = WIDTH / 2
    sheet = kit.Mesh([(-half, 0, 0), (half, 0, 0), (half, HEIGHT, 0), (-half, HEIGHT, 0)], [(0, 2, 1), (0, 3, 2)],
                     color="#ffffff")
    model.add("sky", sheet.uv_planar("xy", 1.0 / HEIGHT))
    return model
