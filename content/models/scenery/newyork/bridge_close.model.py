"""The way out of New York's bridge, 24 long: bridge to z = 16, the threshold there, then the riverside walk to z = 24."""
from lib import newyork


def build(kit):
    return newyork.closing(kit, "newyork_bridge_close", newyork.LOCATION, "bridge")
