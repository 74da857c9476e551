#!/usr/bin/env python3
"""Fills in the big-letter blocks of the intro's quortel-draw scripts.

A block starts with a line

    #> big "TEXT" X Y PW PH [option value ...]

and ends with "#> end". Everything between the two is replaced by script lines that draw
TEXT with each pixel of its cell-font glyph as a filled PW x PH box, the top left corner of the first
character at (X, Y). The glyphs are the program's own: quortel-draw prints each character and
reads it back pixel by pixel, as the glyph capture does.

Options:
    colours C1,C2,...  letter colours, one a character, used in turn (default 15)
    shades  C1,C2,...  colours of the lower edges of every letter, for a raised look
    lights  C1,C2,...  colours of the upper edges of every letter
    edge    N          thickness of those edges in pixels (default 1)
    outline C          a frame in colour C around every letter
    width   N          the frame's width in pixels (default 2)
    shadow  C DX DY    a shadow in colour C, offset by DX, DY
    advance N          glyph columns from one character to the next (default 8)
    drips   L1,L2,...  paint running down from the bottom of every letter: one drip of that
                       many pixels under each run of its lowest row, the lengths used in turn
                       (0 leaves a run without one), each ending in a round drop

The scripts are committed with their blocks filled in, so building needs only quortel-draw.
Run after changing a block line:

    art/big_letters.py [--draw build/release/quortel-draw] art/morvix.txt art/quortel.txt
"""

import argparse
import shlex
import subprocess
import sys


def read_glyphs(draw, characters):
    """The 8x8 pixels of each character as the cell font prints them."""
    script = ["ChooseScreenPages"]
    for ch in characters:
        script += ["SetTextCursor 1 1", 'PrintText "%s"' % ch.replace("\\", "\\\\").replace('"', '\\"')]
        script += ["GetPixel %d %d" % (x, y) for y in range(8) for x in range(8)]
    out = subprocess.run([draw, "-"], input="\n".join(script) + "\n", capture_output=True,
                         text=True, check=True).stdout
    values = [int(line.rsplit("=", 1)[1]) for line in out.splitlines() if line.startswith("GetPixel")]
    glyphs = {}
    for i, ch in enumerate(characters):
        pixels = values[64 * i:64 * (i + 1)]
        glyphs[ch] = [[pixels[8 * y + x] != 0 for x in range(8)] for y in range(8)]
    return glyphs


def runs(row):
    """Runs of lit pixels in a glyph row, as (first, last) columns."""
    found, start = [], None
    for x, lit in enumerate(row + [False]):
        if lit and start is None:
            start = x
        elif not lit and start is not None:
            found.append((start, x - 1))
            start = None
    return found


def parse_block(line):
    words = shlex.split(line[2:].strip(), posix=True)
    if len(words) < 6 or words[0] != "big":
        raise ValueError("bad block line: " + line.strip())
    block = {"text": words[1], "x": int(words[2]), "y": int(words[3]), "pw": int(words[4]),
             "ph": int(words[5]), "colours": [15], "shades": None, "lights": None, "outline": None, "width": 2,
             "shadow": None, "advance": 8, "edge": 1, "drips": None}
    rest = words[6:]
    while rest:
        key = rest.pop(0)
        if key in ("colours", "shades", "lights", "drips"):
            block[key] = [int(c) for c in rest.pop(0).split(",")]
        elif key == "shadow":
            block["shadow"] = (int(rest.pop(0)), int(rest.pop(0)), int(rest.pop(0)))
        elif key in ("outline", "width", "advance", "edge"):
            block[key] = int(rest.pop(0))
        else:
            raise ValueError("unknown option %r in: %s" % (key, line.strip()))
    return block


def box(x1, y1, x2, y2, colour):
    return "DrawLine %d %d %d %d %d filled" % (x1, y1, x2, y2, colour)


def disc(x, y, radius, colour):
    return ["DrawEllipse %d %d %d %d" % (x, y, radius, colour), "BoundaryFill %d %d %d %d" % (x, y, colour, colour)]


def draw_block(block, glyphs):
    pw, ph = block["pw"], block["ph"]
    lines = []

    def letters():
        for i, ch in enumerate(block["text"]):
            if ch != " ":
                yield i, block["x"] + i * block["advance"] * pw, glyphs[ch]

    def row_boxes(glyph, x0, y0):
        for gy, row in enumerate(glyph):
            for first, last in runs(row):
                yield gy, x0 + first * pw, y0 + gy * ph, x0 + (last + 1) * pw - 1, y0 + (gy + 1) * ph - 1

    y0 = block["y"]

    def drips():
        """(letter, centre x, top y, bottom y) of each drip."""
        count = 0
        for i, x0, glyph in letters():
            lowest = max(gy for gy in range(8) if any(glyph[gy]))
            for first, last in runs(glyph[lowest]):
                length = block["drips"][count % len(block["drips"])]
                count += 1
                if length:
                    yield i, x0 + (first + last + 1) * pw // 2, y0 + (lowest + 1) * ph, y0 + (lowest + 1) * ph + length

    drip_list = list(drips()) if block["drips"] else []
    half = max(1, pw // 2 - 1)
    if block["outline"] is not None:
        w = block["width"]
        lines.append("# outline")
        for _, x0, glyph in letters():
            for _, x1, y1, x2, y2 in row_boxes(glyph, x0, y0):
                lines.append(box(x1 - w, y1 - w, x2 + w, y2 + w, block["outline"]))
        for _, x, top, bottom in drip_list:
            # The drop first: a fill that starts on its own colour would not spread.
            lines += disc(x, bottom, pw // 2 + 1 + w, block["outline"])
            lines.append(box(x - half - w, top, x + half - 1 + w, bottom, block["outline"]))
    if block["shadow"] is not None:
        colour, dx, dy = block["shadow"]
        lines.append("# shadow")
        for _, x0, glyph in letters():
            for _, x1, y1, x2, y2 in row_boxes(glyph, x0, y0):
                lines.append(box(x1 + dx, y1 + dy, x2 + dx, y2 + dy, colour))
    for i, x0, glyph in letters():
        pick = lambda name: block[name][i % len(block[name])] if block[name] else None
        colour, shade, light = pick("colours"), pick("shades"), pick("lights")
        lines.append("# %s" % block["text"][i])
        for gy, x1, y1, x2, y2 in row_boxes(glyph, x0, y0):
            lines.append(box(x1, y1, x2, y2, colour))
            # The edges: a pixel row whose neighbour above (below) is unlit.
            first, last = (x1 - x0) // pw, (x2 - x0) // pw
            e = block["edge"] - 1
            for edge, colour_of_edge, ya, yb in ((gy - 1, light, y1, y1 + e), (gy + 1, shade, y2 - e, y2)):
                if colour_of_edge is None:
                    continue
                lit = lambda gx: 0 <= edge < 8 and glyph[edge][gx]
                for a, b in runs([first <= gx <= last and not lit(gx) for gx in range(8)]):
                    lines.append(box(x0 + a * pw, ya, x0 + (b + 1) * pw - 1, yb, colour_of_edge))
    for i, x, top, bottom in drip_list:
        colour = block["colours"][i % len(block["colours"])]
        lines.append("# drip under %s" % block["text"][i])
        lines += disc(x, bottom, pw // 2 + 1, colour)
        lines.append(box(x - half, top - 1, x + half - 1, bottom, colour))
    return lines


def expand(path, draw):
    with open(path, encoding="utf-8") as f:
        source = f.read().splitlines()
    blocks = [parse_block(line) for line in source if line.startswith("#> big")]
    characters = sorted({ch for b in blocks for ch in b["text"] if ch != " "})
    glyphs = read_glyphs(draw, characters) if characters else {}
    out, skipping = [], False
    for line in source:
        if line.startswith("#> big"):
            out.append(line)
            out += draw_block(parse_block(line), glyphs)
            skipping = True
        elif line.startswith("#> end"):
            out.append(line)
            skipping = False
        elif not skipping:
            out.append(line)
    if skipping:
        raise ValueError(path + ": a big block without its \"#> end\"")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--draw", default="build/release/quortel-draw", help="quortel-draw to read glyphs with")
    parser.add_argument("scripts", nargs="+")
    args = parser.parse_args()
    for path in args.scripts:
        expand(path, args.draw)


if __name__ == "__main__":
    sys.exit(main())
