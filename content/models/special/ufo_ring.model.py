"""The UFO's rotor ring: a dark band round the saucer's rim carrying glowing pods of two colours, drawn apart from
the saucer so that it can spin about y at its origin, the centre of the rim."""
import math

DARK = "#2a2e38"
HOVER = 1.4  # the rim's height above the road, where the prefab places this model's origin


def build(kit):
    # Up in the air: only the creases darken, not the lowest points.
    model = kit.model("special_ufo_ring", ao=0.6, ground=1.0)
    parts = [kit.lathe([(2.0, -0.1), (2.42, -0.06), (2.42, 0.04), (2.0, 0.0)], 20, DARK)]
    for k in range(10):
        a = 2 * math.pi * k / 10
        pod = kit.sphere(0.15, 8, 4).glow(("#ffe45a", "#5affd0")[k % 2])
        parts.append(pod.at(2.3 * math.cos(a), -0.04, 2.3 * math.sin(a)))
    model.add("rotor_ring", kit.merge(parts))
    return model
