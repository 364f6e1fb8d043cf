"""Lays the screenshots of a folder (NN_name.png, in name order) out on one contact sheet, four to a row, each
captioned with its name. Usage: pages_sheet.py FOLDER SHEET.png"""
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

COLUMNS = 4
THUMB_WIDTH = 480
CAPTION = 28
GAP = 12
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

folder, sheet_path = Path(sys.argv[1]), Path(sys.argv[2])
shots = sorted(p for p in folder.glob("[0-9][0-9]_*.png"))
if not shots:
    sys.exit(f"no NN_name.png screenshots in {folder}")
first = Image.open(shots[0])
thumb_height = round(THUMB_WIDTH * first.height / first.width)
rows = (len(shots) + COLUMNS - 1) // COLUMNS
sheet = Image.new("RGB", (COLUMNS * (THUMB_WIDTH + GAP) + GAP, rows * (thumb_height + CAPTION + GAP) + GAP),
                  (24, 26, 32))
draw = ImageDraw.Draw(sheet)
font = ImageFont.truetype(FONT, 16)
for index, shot in enumerate(shots):
    x = GAP + (index % COLUMNS) * (THUMB_WIDTH + GAP)
    y = GAP + (index // COLUMNS) * (thumb_height + CAPTION + GAP)
    picture = Image.open(shot).convert("RGB").resize((THUMB_WIDTH, thumb_height), Image.LANCZOS)
    sheet.paste(picture, (x, y + CAPTION))
    draw.text((x, y + 4), shot.stem.split("_", 1)[1].replace("_", " "), fill=(230, 232, 240), font=font)
sheet.save(sheet_path)
print(f"{sheet_path}: {len(shots)} shots")
