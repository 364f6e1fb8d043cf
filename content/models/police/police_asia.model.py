"""The patrol car in its Asia livery: pearl with a jade and lantern-red band."""
from lib import traffic_police


def build(kit):
    return traffic_police.build(kit, "police_asia", body="#f7f3ea", band="#1fae8a", check="#ff3b47", roof="#1fae8a")
