"""The helicopter's spot with the player inside it: hot pink pool with golden rings, so being on air is obvious."""


def build(kit):
    model = kit.model("spot_lit", ao=0.0, ground=1.0)
    pool = kit.cylinder(1.5, 0.02, 20, 0).glow("#ff7ad0").at(0, 0.01, 0)
    rims = [kit.lathe([(r0, 0.0), (r1, 0.0), (r1, 0.04), (r0, 0.04)], 20).glow("#ffe14a")
            for r0, r1 in ((1.36, 1.56), (0.7, 0.82))]
    model.add("body", kit.merge([pool] + rims))
    return model
