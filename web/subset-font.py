"""Builds the page's faces as WOFF2, with their licence beside them: Noto Naskh Arabic cut
down to the characters an Urdu word list and the page's own texts use, and Noto Sans cut
down to Latin, its digits and punctuation, for the Latin in the same text.

usage: subset-font.py NASKH.ttf SANS.ttf DEBIAN-COPYRIGHT-FILE OUTPUT-DIR
"""

import pathlib
import sys

from fontTools import subset

# Arabic, the Arabic presentation forms that Urdu text may hold, the joiners and marks of
# direction. page.css gives each face the same ranges (unicode-range).
NASKH_UNICODES = "U+0600-06FF,U+0750-077F,U+FB50-FDFF,U+FE70-FEFF,U+200C-200F,U+25CC"
# Basic Latin and Latin-1, general punctuation.
SANS_UNICODES = "U+0020-007E,U+00A0-00FF,U+2010-2027"


def licence_text(copyright_file):
    """The font's copyright line and the OFL 1.1 text, from Debian's copyright file."""
    paragraphs = copyright_file.read_text(encoding="utf-8").split("\n\n")
    copyright_lines = next(p for p in paragraphs if p.startswith("Files: *"))
    licence = next(p for p in paragraphs if p.startswith("License: OFL-1.1\n"))

    def unfold(paragraph):
        lines = []
        for line in paragraph.splitlines():
            line = line[1:] if line.startswith(" ") else line
            lines.append("" if line == "." else line)
        return "\n".join(lines)

    return "Noto Naskh Arabic and Noto Sans\n\n" + unfold(copyright_lines) + "\n\n" + unfold(licence) + "\n"


def save_subset(font, unicodes, target):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    loaded = subset.load_font(str(font), options)
    subsetter.populate(unicodes=subset.parse_unicodes(unicodes))
    subsetter.subset(loaded)
    subset.save_font(loaded, str(target), options)


def main():
    naskh, sans, copyright_file, output = (pathlib.Path(a) for a in sys.argv[1:5])
    output.mkdir(parents=True, exist_ok=True)
    save_subset(naskh, NASKH_UNICODES, output / "NotoNaskhArabic-Tartivo.woff2")
    save_subset(sans, SANS_UNICODES, output / "NotoSans-Tartivo.woff2")
    (output / "OFL.txt").write_text(licence_text(copyright_file), encoding="utf-8")


if __name__ == "__main__":
    main()
