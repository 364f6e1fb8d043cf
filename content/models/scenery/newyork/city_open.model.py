"""The way into New York's city, 24 long: the riverside walk to z = 8, the threshold there, then city to z = 24."""
from lib import newyork


def build(kit):
    return newyork.opening(kit, "newyork_city_open", newyork.LOCATION, "city")
