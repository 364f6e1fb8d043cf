"""A wind turbine of the open country: a white tapered tower 18 tall and its nacelle, facing the road (-z).

Origin at the tower's foot. The three blades are a model of their own (wind_turbine_rotor), hung at (0, 18, -1.2)
and spun by the game.
"""
WHITE = "#eef0f2"


def build(kit):
    model = kit.model("wind_turbine", ao=0.4, ground=0.8)
    tower = kit.lathe([(0.55, 0.0), (0.28, 18.0), (0.0, 18.0)], 12, WHITE)
    nacelle = kit.box((0.9, 0.9, 2.4), 0.2, WHITE).at(0, 18.2, 0.1)
    model.add("tower", kit.merge([tower, nacelle]))
    return model
