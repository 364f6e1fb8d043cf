"""The way out of Asia's downtown, 24 long: downtown to z = 16, the threshold there, then the jade lawn to z = 24."""
from lib import asia, newyork


def build(kit):
    return newyork.closing(kit, "asia_downtown_close", asia.LOCATION, "downtown")
