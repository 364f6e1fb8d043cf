"""The closing of Europe's uptown ambient, 24 long: uptown to z = 16, a uptown threshold there, then green country
verge to z = 24, where the next ambient's opening attaches.
"""
from lib import europe


def build(kit):
    return europe.block(kit, "europe_uptown_close", 24.0, [(0.0, 16.0, "uptown"), (16.0, 24.0, "plain")], [(16.0, "uptown")])
