"""The patrol car in its Europe livery: cream with a green and yellow chequered band."""
from lib import traffic_police


def build(kit):
    return traffic_police.build(kit, "police_europe", body="#fff4dc", band="#2fb35a", check="#ffd23a", roof="#fff4dc")
