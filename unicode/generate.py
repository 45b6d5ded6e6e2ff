#!/usr/bin/python3
"""Builds unicode/CharacterData.cpp from the Unicode Character Database.

    /usr/bin/python3 unicode/generate.py [--ucd DIR] [--output FILE]

DIR defaults to /usr/share/unicode (Debian's unicode-data), FILE to CharacterData.cpp
beside this script. The output is committed; rerun this after a change here or a new
Unicode version (the test UnicodeDataUpToDate compares the two).

The properties become multi-stage tables (as utf8proc's are): the code point's high bits
pick a block of the second stage, its next bits an entry there that picks a block of the
third, and so on down to the values; identical blocks are stored once. The number of
stages (three or four) and their block sizes are chosen for the smallest total. Hangul
syllables decompose by arithmetic at run time.
"""

import argparse
import itertools
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
CODE_POINTS = 0x110000

CATEGORIES = ("Lu Ll Lt Lm Lo Mn Mc Me Nd Nl No Pc Pd Ps Pe Pi Pf Po "
              "Sm Sc Sk So Zs Zl Zp Cc Cf Cs Co Cn").split()

# Hangul syllables decompose algorithmically (the Unicode Standard, section 3.12).
HANGUL_S, HANGUL_L, HANGUL_V, HANGUL_T = 0xAC00, 0x1100, 0x1161, 0x11A7
HANGUL_V_COUNT, HANGUL_T_COUNT = 21, 28
HANGUL_COUNT = 19 * HANGUL_V_COUNT * HANGUL_T_COUNT


def data_lines(path):
    """The fields of each data line of a UCD file, comments and blanks left out."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def code_range(text):
    first, _, last = text.partition("..")
    return range(int(first, 16), int(last or first, 16) + 1)


def file_version(path):
    """The version in a file's first line, e.g. '# Scripts-15.0.0.txt' gives 15.0.0."""
    with open(path, encoding="utf-8") as f:
        match = re.match(r"#\s*\S+-(\d+\.\d+\.\d+)\.txt", f.readline())
    if not match:
        sys.exit(f"generate.py: {path} does not name its Unicode version on its first line")
    return match.group(1)


class Database:
    def __init__(self, ucd):
        self.version = file_version(ucd / "DerivedCoreProperties.txt")
        for name in ("Scripts.txt", "CaseFolding.txt"):
            if file_version(ucd / name) != self.version:
                sys.exit(f"generate.py: {name} is not of Unicode {self.version}")
        self.category = [CATEGORIES.index("Cn")] * CODE_POINTS
        self.ccc = [0] * CODE_POINTS
        self.digit = [-1] * CODE_POINTS
        self.mapping = {}  # one step of decomposition: code point -> (is_compat, [code points])
        self._read_unicode_data(ucd / "UnicodeData.txt")
        self.fold = list(range(CODE_POINTS))
        for fields in data_lines(ucd / "CaseFolding.txt"):
            if fields[1] in ("C", "S"):
                self.fold[int(fields[0], 16)] = int(fields[2], 16)
        self.ignorable = [False] * CODE_POINTS
        for fields in data_lines(ucd / "DerivedCoreProperties.txt"):
            if fields[1] == "Default_Ignorable_Code_Point":
                for c in code_range(fields[0]):
                    self.ignorable[c] = True
        self.script_names = set()
        self.script = ["Unknown"] * CODE_POINTS
        for fields in data_lines(ucd / "Scripts.txt"):
            self.script_names.add(fields[1])
            for c in code_range(fields[0]):
                self.script[c] = fields[1]
        self.canonical = {}
        self.compatibility = {}
        for c in list(self.mapping) + list(range(HANGUL_S, HANGUL_S + HANGUL_COUNT)):
            canonical = self._decompose(c, False)
            compatibility = self._decompose(c, True)
            if canonical != [c]:
                self.canonical[c] = canonical
            if compatibility != [c]:
                self.compatibility[c] = compatibility

    def _read_unicode_data(self, path):
        first = None
        for fields in data_lines(path):
            c = int(fields[0], 16)
            if fields[1].endswith(", First>"):
                first = c
                continue
            span = range(first, c + 1) if fields[1].endswith(", Last>") else (c,)
            first = None
            category = CATEGORIES.index(fields[2])
            for code in span:
                self.category[code] = category
                self.ccc[code] = int(fields[3])
                if fields[6]:
                    self.digit[code] = int(fields[6])
            if fields[5]:
                parts = fields[5].split()
                is_compat = parts[0].startswith("<")
                if is_compat:
                    parts = parts[1:]
                self.mapping[c] = (is_compat, [int(p, 16) for p in parts])

    def _decompose(self, c, compat):
        if HANGUL_S <= c < HANGUL_S + HANGUL_COUNT:
            return hangul_jamo(c)
        step = self.mapping.get(c)
        if step is None or (step[0] and not compat):
            return [c]
        out = []
        for part in step[1]:
            out.extend(self._decompose(part, compat))
        return self._canonical_order(out)

    def _canonical_order(self, codes):
        """Marks after a starter sorted by combining class, stably (the Canonical Ordering
        Algorithm)."""
        out, run = [], []
        for c in codes + [None]:
            if c is not None and self.ccc[c] != 0:
                run.append(c)
                continue
            out.extend(sorted(run, key=lambda m: self.ccc[m]))
            run = []
            if c is not None:
                out.append(c)
        return out


def hangul_jamo(c):
    index = c - HANGUL_S
    l, rest = divmod(index, HANGUL_V_COUNT * HANGUL_T_COUNT)
    v, t = divmod(rest, HANGUL_T_COUNT)
    return [HANGUL_L + l, HANGUL_V + v] + ([HANGUL_T + t] if t else [])


def header_scripts():
    """The enumerators of Script in CharacterData.h, in order."""
    text = (HERE / "CharacterData.h").read_text(encoding="utf-8")
    body = re.search(r"enum class Script : std::uint8_t \{(.*?)\};", text, re.S)
    return [name.strip() for name in body.group(1).split(",") if name.strip()]


class StagedTable:
    """values[c] for every code point (0 from `limit` on) in three or four stages. The
    code point's low bits pick an entry of a block of the last stage (the leaves), the next
    bits an entry of a block of the stage above, and so on; the high bits index the first
    stage. Identical blocks are stored once, and a block may start inside the end of the
    one before it, so an entry of a stage holds the offset of its block in the next."""

    BLOCK_BITS = range(2, 8)

    def __init__(self, values):
        if max(values) >= CODE_POINTS:
            sys.exit("generate.py: a table value does not fit the packing's characters")
        self._cache = {}
        self._level0 = "".join(map(chr, values))
        limit = CODE_POINTS
        while limit > 0 and values[limit - 1] == 0:
            limit -= 1
        best = None
        for depth in (2, 3):
            for bits in itertools.product(self.BLOCK_BITS, repeat=depth):
                stages = self._stages(bits, limit)
                cost = sum(len(stage) * element_type(stage)[1] for stage in stages)
                if best is None or cost < best[0]:
                    best = (cost, bits, stages)
        self.bytes, self.bits, self.stages = best
        self.limit = len(self.stages[0]) << sum(self.bits)

    def _stages(self, bits, limit):
        """The stages, first to last, for block sizes (leaves first) `bits`."""
        level = self._level0
        stages = []
        for n in range(1, len(bits) + 1):
            key = bits[:n]
            if key not in self._cache:
                self._cache[key] = pack_blocks(level, bits[n - 1])
            stage, level = self._cache[key]
            stages.append(stage)
        top = [ord(ch) for ch in level]
        used = max(1, -(-limit >> sum(bits)))
        return [top[:used]] + stages[::-1]

    def values(self):
        """The value of every code point, read back out of the stages."""
        level = self.stages[0]
        for stage, bits in zip(self.stages[1:], reversed(self.bits)):
            level = [stage[at + i] for at in level for i in range(1 << bits)]
        return level[:CODE_POINTS] + [0] * (CODE_POINTS - len(level))


def pack_blocks(level, bits):
    """Cuts `level` (values as characters) into blocks of 2**bits and stores each distinct
    block once, overlapping the stored ones where it can. Returns the stored values and,
    as characters, each block's offset in them."""
    width = 1 << bits
    stored = ""
    offsets = {}
    out = []
    for start in range(0, len(level), width):
        block = level[start:start + width]
        offset = offsets.get(block)
        if offset is None:
            stored, offset = placed(stored, block)
            offsets[block] = offset
        out.append(chr(offset))
    return [ord(ch) for ch in stored], "".join(out)


def placed(stored, piece):
    """`stored` with `piece` in it, and where: a copy already there, or else appended where
    it can overlap the end."""
    found = stored.find(piece)
    if found >= 0:
        return stored, found
    overlap = next((n for n in range(min(len(piece), len(stored)) - 1, 0, -1)
                    if stored.endswith(piece[:n])), 0)
    return stored + piece[overlap:], len(stored) - overlap


def element_type(values):
    """The C++ type of an array of `values`, and its size."""
    top = max(values, default=0)
    if top < 0x100:
        return "std::uint8_t", 1
    return ("std::uint16_t", 2) if top < 0x10000 else ("std::uint32_t", 4)


def pool_strings(strings):
    """One sequence of code points that holds every string of `strings` somewhere, and the
    offset of each. Longer strings go in first, so shorter ones are often found inside."""
    pool = ""
    offsets = {}
    for s in sorted(set(strings), key=lambda s: (-len(s), s)):
        pool, offsets[s] = placed(pool, s)
    return [ord(ch) for ch in pool], offsets


def as_text(codes):
    return "".join(chr(c) for c in codes)


# A decomposition span is an offset in the pool and a byte with the length and two flags:
# CANONICAL_FLAG marks a span that is also the canonical decomposition,
# NEXT_IS_COMPAT_FLAG one whose compatibility decomposition differs and is the next span.
LENGTH_MASK = 0x1F
CANONICAL_FLAG = 0x20
NEXT_IS_COMPAT_FLAG = 0x40

# A record's flags: a decimal digit has DIGIT_FLAG and, in the low four bits, those of the
# code point of its script's zero, so that its value is (c - flags) & 0xF and the ten
# digits of a script share one record.
ZERO_MASK = 0x0F
DIGIT_FLAG = 0x10
IGNORABLE_FLAG = 0x20


def decomposition_spans(db):
    """The spans as (offset, length and flags), the pool, and each code point's span number
    (0 for none). Hangul syllables are left to the algorithm at run time."""
    decomposable = sorted(c for c in set(db.canonical) | set(db.compatibility)
                          if not HANGUL_S <= c < HANGUL_S + HANGUL_COUNT)
    strings = [db.canonical[c] for c in decomposable if c in db.canonical]
    strings += [db.compatibility[c] for c in decomposable]
    pool, offsets = pool_strings([as_text(s) for s in strings])
    if len(pool) > 0xFFFF or max(map(len, strings)) > LENGTH_MASK:
        sys.exit("generate.py: the decompositions no longer fit a span's bits")

    def span(codes, flags=0):
        return (offsets[as_text(codes)], len(codes) | flags)

    spans = [(0, 0)]
    numbers = {}
    index = [0] * CODE_POINTS
    for c in decomposable:
        canonical = db.canonical.get(c)
        compatibility = db.compatibility[c]
        key = (tuple(canonical or ()), tuple(compatibility))
        if key not in numbers:
            numbers[key] = len(spans)
            if canonical is None:
                spans.append(span(compatibility))
            elif canonical == compatibility:
                spans.append(span(canonical, CANONICAL_FLAG))
            else:
                spans.append(span(canonical, CANONICAL_FLAG | NEXT_IS_COMPAT_FLAG))
                spans.append(span(compatibility))
        index[c] = numbers[key]
    return spans, pool, index


def self_check(db, tables, spans, pool):
    """Every table gives back the database's value for every code point; and where this
    Python's unicodedata is of the same Unicode version, a sample agrees with it."""
    record_table, records, folds = tables["record"], tables["records"], tables["folds"]
    scripts = header_scripts()
    for c, number in enumerate(record_table.values()):
        category, ccc, script, flags, fold = records[number]
        digit = (c - flags) & ZERO_MASK if flags & DIGIT_FLAG else -1
        got = (category, ccc, scripts[script], bool(flags & IGNORABLE_FLAG), digit, c + folds[fold])
        want = (db.category[c], db.ccc[c], db.script[c], db.ignorable[c], db.digit[c], db.fold[c])
        if got != want:
            sys.exit(f"generate.py: self-check failed at U+{c:04X}: {got} != {want}")

    def span_codes(number):
        offset, length = spans[number]
        return pool[offset:offset + (length & LENGTH_MASK)]

    for c, number in enumerate(tables["decomposition"].values()):
        if HANGUL_S <= c < HANGUL_S + HANGUL_COUNT:
            continue
        flags = spans[number][1]
        canonical = span_codes(number) if flags & CANONICAL_FLAG else []
        compat = span_codes(number + 1 if flags & NEXT_IS_COMPAT_FLAG else number)
        if canonical != db.canonical.get(c, []) or compat != db.compatibility.get(c, []):
            sys.exit(f"generate.py: decomposition self-check failed at U+{c:04X}")

    import unicodedata
    if unicodedata.unidata_version != db.version:
        print(f"generate.py: Python's unicodedata is Unicode {unicodedata.unidata_version}, "
              f"the files {db.version}: cross-check against it skipped", file=sys.stderr)
        return
    sample = [*range(0, CODE_POINTS, 2741), *range(0x0600, 0x0700), *range(0xFB50, 0xFB78)]
    for c in sample:
        ch = chr(c)
        if 0xD800 <= c < 0xE000:
            continue
        want = (unicodedata.category(ch), unicodedata.combining(ch), unicodedata.decimal(ch, -1),
                unicodedata.normalize("NFD", ch), unicodedata.normalize("NFKD", ch))
        got = (CATEGORIES[db.category[c]], db.ccc[c], db.digit[c],
               as_text(db.canonical.get(c, [c])), as_text(db.compatibility.get(c, [c])))
        if got != want:
            sys.exit(f"generate.py: U+{c:04X} differs from Python's unicodedata: {got} != {want}")


def property_tables(db):
    """Each code point's record (category, combining class, script, flags, fold) by number,
    the distinct records, and the distinct case-folding deltas. Record 0 and delta 0 are
    what a code point outside the tables gets."""
    scripts = header_scripts()
    if set(scripts) != db.script_names | {"Unknown"}:
        missing = sorted(db.script_names - set(scripts))
        extra = sorted(set(scripts) - db.script_names - {"Unknown"})
        sys.exit("generate.py: enum Script in CharacterData.h does not match Scripts.txt "
                 f"(missing: {', '.join(missing) or 'none'}; "
                 f"not in the file: {', '.join(extra) or 'none'})")
    script_number = {name: i for i, name in enumerate(scripts)}
    folds = {0: 0}
    records = {(CATEGORIES.index("Cn"), 0, script_number["Unknown"], 0, 0): 0}
    numbers = [0] * CODE_POINTS
    for c in range(CODE_POINTS):
        fold = folds.setdefault(db.fold[c] - c, len(folds))
        flags = IGNORABLE_FLAG if db.ignorable[c] else 0
        if db.digit[c] >= 0:
            flags |= DIGIT_FLAG | ((c - db.digit[c]) & ZERO_MASK)
        record = (db.category[c], db.ccc[c], script_number[db.script[c]], flags, fold)
        numbers[c] = records.setdefault(record, len(records))
    return numbers, list(records), list(folds)


def wrapped(items):
    """Items of an initialiser, as many to a line as fit in 100 columns."""
    lines = ["   "]
    for item in items:
        if len(lines[-1]) + 1 + len(item) > 100:
            lines.append("   ")
        lines[-1] += " " + item
    return "\n".join(lines)


def c_array(element, name, values, fmt=str):
    return f"constexpr {element} {name}[] = {{\n" + wrapped(fmt(v) + "," for v in values) + "\n};\n"


def staged_source(table, name):
    """The arrays of a StagedTable and the function that looks a code point up in them."""
    lines = [f"std::uint32_t {name[0].lower() + name[1:]}Number(char32_t c) {{",
             f"    if (c >= 0x{table.limit:X})",
             "        return 0;",
             f"    std::uint32_t at = k{name}Stage1[c >> {sum(table.bits)}];"]
    arrays = c_array(element_type(table.stages[0])[0], f"k{name}Stage1", table.stages[0])
    for n, stage in enumerate(table.stages[1:]):
        level = len(table.bits) - 1 - n
        shift, mask = sum(table.bits[:level]), (1 << table.bits[level]) - 1
        arrays += c_array(element_type(stage)[0], f"k{name}Stage{n + 2}", stage)
        field = f"(c >> {shift}) & 0x{mask:X}" if shift else f"c & 0x{mask:X}"
        lines.append(f"    {'at = ' if level else 'return '}k{name}Stage{n + 2}[at + ({field})];")
    return arrays + "\n" + "\n".join(lines) + "\n}\n"


SOURCE_TEMPLATE = """\
// Generated by unicode/generate.py from the Unicode Character Database {version}
// (UnicodeData.txt, CaseFolding.txt, DerivedCoreProperties.txt, Scripts.txt). Do not edit:
// change the generator and rerun it. Tables: {table_bytes} bytes.
#include "unicode/CharacterData.h"

#include <cstddef>
#include <cstdint>

namespace tartivo::unicode {{
namespace {{

// What a code point has besides its decompositions. fold: a number in kFoldDeltas.
// flags: kIgnorableFlag for Default_Ignorable_Code_Point; kDigitFlag for a decimal digit,
// with the low four bits of its zero's code point in kZeroMask, so that its value is
// (c - flags) & kZeroMask and the ten digits of a script share one record.
struct Record {{
    std::uint8_t category;
    std::uint8_t combiningClass;
    std::uint8_t script;
    std::uint8_t flags;
    std::uint8_t fold;
}};

constexpr std::uint8_t kZeroMask = 0x{zero_mask:02X};
constexpr std::uint8_t kDigitFlag = 0x{digit_flag:02X};
constexpr std::uint8_t kIgnorableFlag = 0x{ignorable_flag:02X};

constexpr Record kRecords[] = {{
{records}
}};

// Simple case folding as the distance from the code point to its folded form.
{folds}
// Each code point's number in kRecords.
{record_table}
// A decomposition is a span of kDecompositionPool: its offset, and a byte with its length
// and flags. A span with kCanonicalFlag is also the canonical decomposition; with
// kNextIsCompatibilityFlag the compatibility decomposition differs and is the next span.
// Span 0 is empty.
constexpr std::uint8_t kLengthMask = 0x{length_mask:02X};
constexpr std::uint8_t kCanonicalFlag = 0x{canonical_flag:02X};
constexpr std::uint8_t kNextIsCompatibilityFlag = 0x{next_flag:02X};

{pool}
{span_offsets}
{span_lengths}
// Each code point's span number.
{decomposition_table}
std::u32string_view spanText(std::uint32_t span) {{
    return {{kDecompositionPool + kSpanOffsets[span],
            static_cast<std::size_t>(kSpanLengths[span] & kLengthMask)}};
}}

// Hangul syllables decompose by arithmetic (the Unicode Standard, section 3.12). Their
// jamo would take {hangul_kb} KB in the tables above, so they are spelled out on first use
// instead, once, into memory that no binary carries.
constexpr char32_t kHangulFirst = 0xAC00;
constexpr char32_t kLeadingFirst = 0x1100;
constexpr char32_t kVowelFirst = 0x1161;
constexpr char32_t kTrailingBase = 0x11A7;
constexpr char32_t kVowelCount = 21;
constexpr char32_t kTrailingCount = 28;
constexpr char32_t kHangulCount = 19 * kVowelCount * kTrailingCount;

struct HangulJamo {{
    char32_t codes[kHangulCount][3];
    HangulJamo() : codes{{}} {{
        for (char32_t s = 0; s < kHangulCount; ++s) {{
            codes[s][0] = kLeadingFirst + s / (kVowelCount * kTrailingCount);
            codes[s][1] = kVowelFirst + s % (kVowelCount * kTrailingCount) / kTrailingCount;
            codes[s][2] = kTrailingBase + s % kTrailingCount;
        }}
    }}
}};

bool isHangulSyllable(char32_t c) {{
    return c - kHangulFirst < kHangulCount;
}}

std::u32string_view hangulJamo(char32_t c) {{
    static const HangulJamo table;
    const char32_t s = c - kHangulFirst;
    return {{table.codes[s], s % kTrailingCount == 0 ? 2U : 3U}};
}}

const Record& record(char32_t c) {{
    return kRecords[recordNumber(c)];
}}

}} // namespace

std::string_view unicodeVersion() {{
    return "{version}";
}}

Category category(char32_t c) {{
    return static_cast<Category>(record(c).category);
}}

std::uint8_t combiningClass(char32_t c) {{
    return record(c).combiningClass;
}}

char32_t simpleFold(char32_t c) {{
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + kFoldDeltas[record(c).fold]);
}}

int decimalValue(char32_t c) {{
    const std::uint8_t flags = record(c).flags;
    if ((flags & kDigitFlag) == 0)
        return -1;
    return static_cast<int>((c - flags) & kZeroMask);
}}

bool isDefaultIgnorable(char32_t c) {{
    return (record(c).flags & kIgnorableFlag) != 0;
}}

Script script(char32_t c) {{
    return static_cast<Script>(record(c).script);
}}

std::u32string_view canonicalDecomposition(char32_t c) {{
    if (isHangulSyllable(c))
        return hangulJamo(c);
    const std::uint32_t span = decompositionNumber(c);
    if ((kSpanLengths[span] & kCanonicalFlag) == 0)
        return {{}};
    return spanText(span);
}}

std::u32string_view compatibilityDecomposition(char32_t c) {{
    if (isHangulSyllable(c))
        return hangulJamo(c);
    const std::uint32_t span = decompositionNumber(c);
    if (span == 0)
        return {{}};
    return spanText((kSpanLengths[span] & kNextIsCompatibilityFlag) != 0 ? span + 1 : span);
}}

}} // namespace tartivo::unicode
"""


def hex_code(c):
    return f"0x{c:04X}"


def source(db):
    numbers, records, folds = property_tables(db)
    record_table = StagedTable(numbers)
    spans, pool, span_numbers = decomposition_spans(db)
    decomposition_table = StagedTable(span_numbers)
    self_check(db, {"record": record_table, "records": records, "folds": folds,
                    "decomposition": decomposition_table}, spans, pool)

    table_bytes = (record_table.bytes + decomposition_table.bytes + 5 * len(records)
                   + 4 * len(folds) + 4 * len(pool) + 3 * len(spans))
    return SOURCE_TEMPLATE.format(
        version=db.version,
        table_bytes=f"{table_bytes:,}",
        zero_mask=ZERO_MASK, digit_flag=DIGIT_FLAG, ignorable_flag=IGNORABLE_FLAG,
        records=wrapped("{%d, %d, %d, %d, %d}," % r for r in records),
        folds=c_array("std::int32_t", "kFoldDeltas", folds),
        record_table=staged_source(record_table, "Record"),
        length_mask=LENGTH_MASK, canonical_flag=CANONICAL_FLAG, next_flag=NEXT_IS_COMPAT_FLAG,
        pool=c_array("char32_t", "kDecompositionPool", pool, hex_code),
        span_offsets=c_array("std::uint16_t", "kSpanOffsets", [o for o, _ in spans]),
        span_lengths=c_array("std::uint8_t", "kSpanLengths", [f for _, f in spans]),
        decomposition_table=staged_source(decomposition_table, "Decomposition"),
        hangul_kb=HANGUL_COUNT * 3 * 4 // 1024,
    ), table_bytes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ucd", type=pathlib.Path, default=pathlib.Path("/usr/share/unicode"),
                        help="the Unicode Character Database's directory (default: %(default)s)")
    parser.add_argument("--output", type=pathlib.Path, default=HERE / "CharacterData.cpp",
                        help="the file to write (default: CharacterData.cpp beside this script)")
    args = parser.parse_args()
    text, table_bytes = source(Database(args.ucd))
    args.output.write_text(text, encoding="utf-8")
    print(f"generate.py: wrote {args.output} ({table_bytes:,} bytes of tables)")


if __name__ == "__main__":
    main()
