"""The patrol car in its USA livery: black with a cream and ochre band."""
from lib import traffic_police


def build(kit):
    return traffic_police.build(kit, "police_usa", body="#23252c", band="#f4efe2", check="#e8a13a", roof="#f4efe2")
