"""Asia's jade lawn, 24 long: the neutral verge that any closing piece ends on and any opening begins on."""
from lib import asia, newyork


def build(kit):
    return newyork.block(kit, "asia_neutral", 24.0, [(0.0, 24.0, "neutral", 0)], asia.LOCATION)
