"""The way out of Asia's bridge, 24 long: bridge to z = 16, the threshold there, then the jade lawn to z = 24."""
from lib import asia, newyork


def build(kit):
    return newyork.closing(kit, "asia_bridge_close", asia.LOCATION, "bridge")
