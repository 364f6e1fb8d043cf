"""The USA's dusty shoulder, 24 long: the neutral verge that any closing piece ends on and any opening begins on."""
from lib import newyork, usa


def build(kit):
    return newyork.block(kit, "usa_neutral", 24.0, [(0.0, 24.0, "neutral", 0)], usa.LOCATION)
