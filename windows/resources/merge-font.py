#!/usr/bin/python3
"""Writes the dialog's face: Noto Naskh Arabic with the Latin letters, digits and signs of
Noto Sans added, as the family "Noto Naskh Arabic Tartivo". The Naskh face alone has no '>' or
Latin letters, and a font loaded privately gets no fallback to others from the system; its own
family name keeps an installed Noto Naskh Arabic from taking its place.
Usage: merge-font.py NASKH.ttf SANS.ttf OUT.ttf SCRATCH_DIR"""
import os
import sys

from fontTools import subset
from fontTools.merge import Merger
from fontTools.ttLib import TTFont

FAMILY = 'Noto Naskh Arabic Tartivo'


def main():
    naskh, sans, out, scratch = sys.argv[1:5]
    options = subset.Options()
    options.layout_features = ['*']
    options.name_IDs = ['*']
    latin = TTFont(sans)
    subsetter = subset.Subsetter(options)
    # Basic Latin and Latin-1, less the no-break space that the Naskh face has already.
    subsetter.populate(unicodes=list(range(0x20, 0x7F)) + list(range(0xA1, 0x100)))
    subsetter.subset(latin)
    latin_path = os.path.join(scratch, 'NotoSans-Latin.ttf')
    latin.save(latin_path)
    merged = Merger().merge([naskh, latin_path])
    names = {1: FAMILY, 3: FAMILY.replace(' ', '') + '-Regular', 4: FAMILY + ' Regular',
             6: FAMILY.replace(' ', '') + '-Regular', 16: FAMILY}
    for record in merged['name'].names:
        if record.nameID in names:
            record.string = names[record.nameID]
    merged.save(out)


main()
