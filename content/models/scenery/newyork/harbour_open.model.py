"""The way into New York's harbour, 24 long: the riverside walk to z = 8, the threshold there, then harbour to z = 24."""
from lib import newyork


def build(kit):
    return newyork.opening(kit, "newyork_harbour_open", newyork.LOCATION, "harbour")
