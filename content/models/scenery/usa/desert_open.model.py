"""The way into the USA's desert, 24 long: the dusty shoulder to z = 8, the threshold there, then desert to z = 24."""
from lib import newyork, usa


def build(kit):
    return newyork.opening(kit, "usa_desert_open", usa.LOCATION, "desert")
