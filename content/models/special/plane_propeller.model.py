"""The plane's propeller: a red spinner and two wooden blades with cream tips, drawn apart from the plane so that it
can spin about z at its origin, the hub, which sits at the plane's nose."""

RED = "#e8552e"
CREAM = "#fff0d2"
WOOD = "#8a5a34"


def build(kit):
    # High on the plane: only the creases darken, not the lowest points.
    model = kit.model("special_plane_propeller", ground=1.0)
    hub = kit.lathe([(0.0, 0.0), (0.22, 0.0), (0.12, 0.3), (0.0, 0.36)], 10, RED).rot(x=90)
    blades = kit.box((0.18, 1.7, 0.05), 0.02, WOOD).paint(CREAM, where=lambda c, n: abs(c[:, 1]) > 0.7)
    model.add("propeller", kit.merge([hub, blades]))
    return model
