"""The patrol car in its New York livery: steel blue with a white and taxi-yellow band."""
from lib import traffic_police


def build(kit):
    return traffic_police.build(kit, "police_newyork", body="#2f5f9e", band="#f4f6fa", check="#ffc21f", roof="#f4f6fa")
