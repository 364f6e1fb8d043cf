"""The way into New York's bridge, 24 long: the riverside walk to z = 8, the threshold there, then bridge to z = 24."""
from lib import newyork


def build(kit):
    return newyork.opening(kit, "newyork_bridge_open", newyork.LOCATION, "bridge")
