"""The way into Asia's bridge, 24 long: the jade lawn to z = 8, the threshold there, then bridge to z = 24."""
from lib import asia, newyork


def build(kit):
    return newyork.opening(kit, "asia_bridge_open", asia.LOCATION, "bridge")
