"""The way out of the USA's desert, 24 long: desert to z = 16, the threshold there, then the dusty shoulder to z = 24."""
from lib import newyork, usa


def build(kit):
    return newyork.closing(kit, "usa_desert_close", usa.LOCATION, "desert")
