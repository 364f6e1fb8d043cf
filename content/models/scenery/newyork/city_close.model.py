"""The way out of New York's city, 24 long: city to z = 16, the threshold there, then the riverside walk to z = 24."""
from lib import newyork


def build(kit):
    return newyork.closing(kit, "newyork_city_close", newyork.LOCATION, "city")
