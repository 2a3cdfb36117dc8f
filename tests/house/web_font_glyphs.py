#!/usr/bin/env python3
"""The page's fonts are cut to the glyphs the renderer bakes: cmake/Web.cmake's list for pyftsubset and
FontAtlas.cpp's wanted_codepoints must name the same characters, or the page draws a missing glyph.

Usage: web_font_glyphs.py SOURCE_DIR"""
import re
import sys


def baked(source):
    """The code points of wanted_codepoints: its ranges and its list of single characters."""
    body = source[source.index("wanted_codepoints()"):]
    body = body[:body.index("return wanted;")]
    points = set()
    number = r"(0x[0-9A-Fa-f]+|\d+)"
    for low, comparison, high in re.findall(rf"for \(uint32_t c = {number}; c (<=?) {number}", body):
        points.update(range(int(low, 0), int(high, 0) + (1 if comparison == "<=" else 0)))
    listed = body[body.index("for (uint32_t c :"):]
    points.update(int(value, 16) for value in re.findall(r"0x([0-9A-Fa-f]+)u", listed))
    return points


def subset(cmake):
    text = re.search(r'set\(glyphs "([^"]+)"\)', cmake).group(1)
    points = set()
    for part in text.split(","):
        low, _, high = part.removeprefix("U+").partition("-")
        points.update(range(int(low, 16), int(high or low, 16) + 1))
    return points


def main():
    root = sys.argv[1]
    with open(f"{root}/src/app/render_gl/FontAtlas.cpp", encoding="utf-8") as handle:
        wanted = baked(handle.read())
    with open(f"{root}/cmake/Web.cmake", encoding="utf-8") as handle:
        shipped = subset(handle.read())
    if wanted != shipped:
        print("baked but not shipped: " + " ".join(f"U+{c:04X}" for c in sorted(wanted - shipped)))
        print("shipped but not baked: " + " ".join(f"U+{c:04X}" for c in sorted(shipped - wanted)))
        return 1
    print(f"PASS: the same {len(wanted)} characters")
    return 0


if __name__ == "__main__":
    sys.exit(main())
