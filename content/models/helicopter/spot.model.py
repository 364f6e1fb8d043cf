"""The helicopter's lit spot on the road, resting: a warm pool of light with a bright rim, 3 units across at scale 1."""


def build(kit):
    model = kit.model("spot", ao=0.0, ground=1.0)
    pool = kit.cylinder(1.5, 0.02, 20, 0).glow("#fff1b0").at(0, 0.01, 0)
    rim = kit.lathe([(1.38, 0.0), (1.55, 0.0), (1.55, 0.04), (1.38, 0.04)], 20).glow("#ffd24a")
    model.add("body", kit.merge([pool, rim]))
    return model
