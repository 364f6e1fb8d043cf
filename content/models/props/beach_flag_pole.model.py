"""The lifeguard's flagpole on the beach's sand: a white pole on a weighted foot, with a ball on top.

The flag flies from its own model (beach_flag_cloth), hung at (0, 4.4, 0) so that it can swing in the sea breeze.
"""
WHITE = "#f4f1e8"
FOOT = "#3c4048"


def build(kit):
    model = kit.model("beach_flag_pole", ground=0.5)
    model.add("pole", kit.merge([
        kit.cylinder(0.3, 0.16, 10, 0.04, color=FOOT).at(0, 0.08, 0),
        kit.cylinder(0.055, 4.6, 8, 0.0, color=WHITE).at(0, 2.4, 0),
        kit.sphere(0.1, 8, 4, WHITE).at(0, 4.75, 0),
    ]))
    return model
