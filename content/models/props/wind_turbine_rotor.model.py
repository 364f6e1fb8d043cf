"""The three blades of a wind turbine, 7 long, on a rounded hub, in the x-y plane: they spin about z.

Origin at the hub, hung at the front of the nacelle (wind_turbine).
"""
WHITE = "#f4f5f6"


def build(kit):
    model = kit.model("wind_turbine_rotor", ao=0.2, ground=1.0)
    parts = [kit.sphere(0.42, 10, 5, WHITE).scaled(1, 1, 1.4)]
    for angle in (0.0, 120.0, 240.0):
        blade = kit.box((0.5, 7.0, 0.1), 0.04, WHITE).at(0.1, 3.8, 0)
        parts.append(blade.rot(0, 0, angle))
    model.add("rotor", kit.merge(parts))
    return model
