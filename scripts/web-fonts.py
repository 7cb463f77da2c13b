#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cuts the page's fonts down to the characters the game can draw.

Every character the game draws is written in its sources and data (menu words, phrase tables, emoji
tiles, catalogues), so the set is read from those files: each font keeps the glyphs of those
characters, the sequences built from them (an emoji with a skin tone, a flag, a conjunct) and its
layout rules, and nothing else. The colour emoji font keeps the bitmaps of the emoji used only.

Usage: web-fonts.py OUT_DIR ROOT... -- FONT...
Writes OUT_DIR/NAME for every FONT (same file name) and prints each one's size before and after."""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_SUFFIXES = {".cpp", ".h", ".txt", ".tsv", ".json", ".po", ".pot", ".in", ".xml", ".desktop", ".csv", ".md"}
# What a person can type or the game prints whatever the tables say: printable ASCII and Latin-1.
ALWAYS = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
# The joiners and selectors that build emoji sequences; kept where the font has them.
JOINERS = {0x200C, 0x200D, 0x20E3, 0xFE0E, 0xFE0F, 0x25CC}


def characters(roots):
    found = set(ALWAYS) | JOINERS
    for root in roots:
        for folder, _, names in os.walk(root):
            for name in names:
                if os.path.splitext(name)[1] not in TEXT_SUFFIXES:
                    continue
                try:
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        found.update(ord(c) for c in f.read())
                except (UnicodeDecodeError, OSError):
                    continue
    return {c for c in found if c >= 0x20}


def cut(font_path, out_path, wanted):
    font = TTFont(font_path)
    has = set(font.getBestCmap() or {})
    keep = sorted(wanted & has)
    options = subset.Options()
    options.layout_features = ["*"]  # every shaping rule: conjuncts, ligatures, emoji sequences
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.ignore_missing_unicodes = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=keep)
    sub.subset(font)
    font.save(out_path)
    return len(keep)


def main(argv):
    if "--" not in argv or len(argv) < 4:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    split = argv.index("--")
    out, roots, fonts = argv[1], argv[2:split], argv[split + 1:]
    os.makedirs(out, exist_ok=True)
    wanted = characters(roots)
    for font in fonts:
        if not os.path.isfile(font):
            print(f"web-fonts: {font} not found; the page goes without it", file=sys.stderr)
            continue
        target = os.path.join(out, os.path.basename(font))
        kept = cut(font, target, wanted)
        print(f"web-fonts: {os.path.basename(font)}: {kept} characters, "
              f"{os.path.getsize(font)} -> {os.path.getsize(target)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
