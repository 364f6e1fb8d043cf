"""The lifeguard's flag, red over yellow, hung from its pole at the origin and flying toward -x (the road).

Three panels set at small angles to each other give it a wave even when it stands still.
"""
import math

RED = "#e8412f"
YELLOW = "#ffd23a"


def build(kit):
    model = kit.model("beach_flag_cloth", ao=0.6, ground=1.0)
    panels = []
    width, height = 0.5, 0.9
    x, z = 0.0, 0.0
    for k, turn in enumerate((14, -18, 12)):
        a = math.radians(turn)
        cx, cz = x - math.cos(a) * width / 2, z + math.sin(a) * width / 2
        for color, y in ((RED, -0.225), (YELLOW, -0.675)):
            panels.append(kit.box((width + 0.02, height / 2, 0.03), 0, color).rot(y=turn).at(cx, y, cz))
        x, z = x - math.cos(a) * width, z + math.sin(a) * width
    model.add("cloth", kit.merge(panels))
    return model
