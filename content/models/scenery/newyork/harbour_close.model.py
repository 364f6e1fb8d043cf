"""The way out of New York's harbour, 24 long: harbour to z = 16, the threshold there, then the riverside walk to z = 24."""
from lib import newyork


def build(kit):
    return newyork.closing(kit, "newyork_harbour_close", newyork.LOCATION, "harbour")
