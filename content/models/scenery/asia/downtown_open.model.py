"""The way into Asia's downtown, 24 long: the jade lawn to z = 8, the threshold there, then downtown to z = 24."""
from lib import asia, newyork


def build(kit):
    return newyork.opening(kit, "asia_downtown_open", asia.LOCATION, "downtown")
