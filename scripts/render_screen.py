#!/usr/bin/python3
"""Draws a terminal screen captured with its colours (tmux capture-pane -p -e) as a PNG.

Each cell is painted in its background colour, then its character in the foreground colour, in
the VGA text palette the programs were drawn for. Bold on one of the eight base colours counts as
the bright colour, as on a VGA console; reverse video swaps the two colours.
usage: render_screen.py screen.ans out.png
"""
import re
import sys

from PIL import Image, ImageDraw, ImageFont

COLUMNS, ROWS = 80, 25
CELL_W, CELL_H = 10, 20
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"
# ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white), dim then bright.
PALETTE = [
    (0x00, 0x00, 0x00), (0xAA, 0x00, 0x00), (0x00, 0xAA, 0x00), (0xAA, 0x55, 0x00),
    (0x00, 0x00, 0xAA), (0xAA, 0x00, 0xAA), (0x00, 0xAA, 0xAA), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0xFF, 0x55, 0x55), (0x55, 0xFF, 0x55), (0xFF, 0xFF, 0x55),
    (0x55, 0x55, 0xFF), (0xFF, 0x55, 0xFF), (0x55, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
DEFAULT_FG, DEFAULT_BG = 7, 0
SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def colour_256(n):
    if n < 16:
        return PALETTE[n]
    if n < 232:
        n -= 16
        steps = [0, 95, 135, 175, 215, 255]
        return (steps[n // 36], steps[n // 6 % 6], steps[n % 6])
    grey = 8 + 10 * (n - 232)
    return (grey, grey, grey)


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg, self.bg = DEFAULT_FG, DEFAULT_BG
        self.bold = self.reverse = self.underline = False

    def apply(self, params):
        codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.reset()
            elif c == 1:
                self.bold = True
            elif c == 22:
                self.bold = False
            elif c == 4:
                self.underline = True
            elif c == 24:
                self.underline = False
            elif c == 7:
                self.reverse = True
            elif c == 27:
                self.reverse = False
            elif 30 <= c <= 37:
                self.fg = c - 30
            elif c == 39:
                self.fg = DEFAULT_FG
            elif 40 <= c <= 47:
                self.bg = c - 40
            elif c == 49:
                self.bg = DEFAULT_BG
            elif 90 <= c <= 97:
                self.fg = c - 90 + 8
            elif 100 <= c <= 107:
                self.bg = c - 100 + 8
            elif c in (38, 48) and i + 1 < len(codes):
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    value = codes[i + 2]
                    i += 2
                elif codes[i + 1] == 2 and i + 4 < len(codes):
                    value = tuple(codes[i + 2:i + 5])
                    i += 4
                else:
                    value = None
                if value is not None:
                    if c == 38:
                        self.fg = value
                    else:
                        self.bg = value
            i += 1

    def colours(self):
        def rgb(value, brighten):
            if isinstance(value, tuple):
                return value
            if brighten and value < 8:
                value += 8
            return colour_256(value)

        fg, bg = rgb(self.fg, self.bold), rgb(self.bg, False)
        return (bg, fg) if self.reverse else (fg, bg)


def cells(text):
    """The screen as ROWS lists of (character, fg, bg, bold, underline)."""
    pen = Pen()
    grid = []
    for line in text.split("\n")[:ROWS]:
        row = []
        pos = 0
        for match in list(SGR.finditer(line)) + [None]:
            end = match.start() if match else len(line)
            for ch in line[pos:end]:
                fg, bg = pen.colours()
                row.append((ch, fg, bg, pen.bold, pen.underline))
            if match:
                pen.apply(match.group(1))
                pos = match.end()
        fg, bg = pen.colours()
        row += [(" ", fg, bg, False, False)] * (COLUMNS - len(row))
        grid.append(row[:COLUMNS])
    while len(grid) < ROWS:
        grid.append([(" ",) + Pen().colours() + (False, False)] * COLUMNS)
    return grid


def render(grid, out):
    image = Image.new("RGB", (COLUMNS * CELL_W, ROWS * CELL_H))
    draw = ImageDraw.Draw(image)
    font = ImageFont.truetype(FONT, 16)
    bold = ImageFont.truetype(FONT_BOLD, 16)
    for y, row in enumerate(grid):
        for x, (ch, fg, bg, is_bold, underline) in enumerate(row):
            left, top = x * CELL_W, y * CELL_H
            draw.rectangle([left, top, left + CELL_W - 1, top + CELL_H - 1], fill=bg)
            if ch != " ":
                draw.text((left, top + 1), ch, font=bold if is_bold else font, fill=fg)
            if underline:
                draw.line([left, top + CELL_H - 2, left + CELL_W - 1, top + CELL_H - 2], fill=fg)
    image.save(out, optimize=True)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        render(cells(f.read()), sys.argv[2])


if __name__ == "__main__":
    main()
