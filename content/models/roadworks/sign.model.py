"""A portable road-works sign: a yellow panel with a fat black arrow to the left, on a sandbagged A-frame."""


def build(kit):
    model = kit.model("sign", ground=0.7)
    panel = kit.box((1.4, 1.4, 0.08), 0.04, "#ffd21f").rot(z=45).rot(x=-10).at(0, 1.4, 0)
    arrow = kit.extrude([(-0.45, 0.0), (-0.05, 0.4), (-0.05, 0.15), (0.45, 0.15), (0.45, -0.15), (-0.05, -0.15),
                         (-0.05, -0.4)], 0.04, axis="z", color="#1f2126").rot(x=-10).at(0, 1.4, -0.07)
    rim = kit.box((1.56, 1.56, 0.06), 0.03, "#e2643a").rot(z=45).rot(x=-10).at(0, 1.4, 0.03)
    legs = [kit.bar((x, 0.0, -0.45), (x, 1.2, 0.05), 0.08, color="#3a3d45") for x in (-0.45, 0.45)]
    legs += [kit.bar((x, 0.0, 0.5), (x, 1.2, 0.1), 0.08, color="#3a3d45") for x in (-0.45, 0.45)]
    bags = [kit.rounded_box((0.5, 0.2, 0.32), 0.08, 1, "#c9a46a").at(x, 0.1, z) for x, z in ((-0.45, -0.45), (0.45, 0.5))]
    model.add("body", kit.merge([panel, arrow, rim] + legs + bags))
    return model
