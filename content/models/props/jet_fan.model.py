"""A tunnel's jet fan, hung on a wall over the walkway: a grey drum along the road on two brackets.

Origin at the drum's axis in its middle; the drum runs along z, 3 long, and its brackets reach +x to the wall. The
blades are a model of their own (jet_fan_rotor), spun by the game at each end's mouth.
"""
GREY = "#9aa1a8"
DARK = "#2b2e36"


def build(kit):
    model = kit.model("jet_fan", ao=0.5, ground=0.9)
    drum = kit.cylinder(0.62, 3.0, 14, 0.03, axis="z", color=GREY)
    rims = [kit.cylinder(0.68, 0.14, 14, 0.02, axis="z", color=DARK).at(0, 0, z) for z in (-1.45, 1.45)]
    brackets = [kit.box((0.9, 0.12, 0.14), 0, DARK).at(0.9, 0.5, z) for z in (-0.9, 0.9)]
    model.add("drum", kit.merge([drum] + rims + brackets))
    return model
