/*
 * Reports where the loader's reading of a collation table's bytes departs from what the text seems
 * to say. The bytes go once through readTableLikeLoader, and its records, lists and spans drive
 * the checks that follow: the header, the records one by one, the lists, the end of the file, and
 * then the lines that another line's read took in. Records must be checked in file order, because
 * duplicates are recognised by what earlier records left behind. Findings pile up in the order of
 * the checks and are sorted by line at the end.
 */
#include "collation/TableCheck.h"

#include "collation/CollationTable.h"
#include "collation/TableReading.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <unordered_map>

namespace tartivo {

namespace {

// The letters the key builder rewrites before it looks at the table (see prepareView), so
// lines for them reach no key.
constexpr std::array<uint32_t, 5> rewrittenUnits{0x623, 0x624, 0x625, 0x626, 0x6D3};

constexpr int32_t firstLevelLow = 0x42;   // above the space's 0x41
constexpr int32_t lowerLevelsHigh = 0x40; // below the space's 0x41
// The space's fixed weights: a line that gives them to another unit (TAB) keys it as a space.
constexpr std::array<int32_t, 3> spaceWeights{0x41, 0, 0};

// Indexed by level, in step with a record's weights, so the order must stay as it is.
constexpr std::array<const char*, 3> levelNames{"first-level", "second-level", "third-level"};

// Line ends count as blanks too, so trimming and firstContent also step over empty lines and the
// '\r' of a Windows line end.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isRewritten(uint32_t unit) {
    return std::find(rewrittenUnits.begin(), rewrittenUnits.end(), unit) != rewrittenUnits.end();
}

// The digits argument is a least width: 5 with two digits gives "05", while a longer value is
// printed in full. The buffer has room for the sixteen digits of the largest uint64_t and the
// terminator.
std::string hex(uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

std::string unitName(uint32_t unit) {
    return "U+" + hex(unit, 4);
}

// Going through uint32_t keeps a negative weight at eight digits: -1 shows as 0xFFFFFFFF, where a
// direct widening to 64 bits would show sixteen.
std::string weightName(int32_t weight) {
    return "0x" + hex(static_cast<uint32_t>(weight), 2);
}

// Bytes as the message shows them: printable ASCII as it is, anything else escaped.
std::string shown(std::string_view bytes) {
    std::string out = "'";
    for (const char c : bytes) {
        // Plain char may be signed, and a byte such as 0xE9 would then reach hex sign-extended and
        // print as sixteen digits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (byte >= 0x20 && byte < 0x7F)
            out += c;
        else
            out += "\\x" + hex(byte, 2);
    }
    return out + "'";
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The fields between commas as the loader parses them.
std::vector<std::string_view> rawFields(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t comma = text.find(',');
        // With no comma left, substr takes the whole rest, so the result has at least one field,
        // even for empty text. Empty fields are kept: "1,,2" gives "1", "" and "2".
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return parts;
        text.remove_prefix(comma + 1);
    }
}

// The fields as their author meant them: blanks around them left out.
std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> parts = rawFields(text);
    for (std::string_view& part : parts)
        part = trimmed(part);
    return parts;
}

// Why the loader reads a field of hex digits otherwise than meant.
std::string whyReadOtherwise(std::string_view raw) {
    // Needs the untrimmed field, because blanks count towards its length: eight digits after one
    // space make nine characters and get the first reason. The result is empty when neither reason
    // applies, which checkCode uses to move on to the next field.
    const bool blanks = std::any_of(raw.begin(), raw.end(), isBlank);
    if (raw.size() >= 9)
        return std::string(" (the loader reads a field of nine or more characters as 0") +
               (blanks ? ", blanks and line ends included)" : ")");
    return blanks ? " (blanks and line ends in the field count as digits)" : "";
}

// The field's non-hex characters, each once.
std::string nonHexOf(std::string_view field) {
    // An empty result means hex digits alone or no characters at all, so an empty field needs a
    // test of its own.
    std::string found;
    for (const char c : field) {
        if (!isHexDigit(c) && found.find(c) == std::string::npos)
            found += c;
    }
    return found;
}

// A field of hex digits as its author meant it; saturates far above any code or weight.
uint64_t valueOf(std::string_view field) {
    // Expects hex digits only, so callers run nonHexOf first. An empty field gives 0.
    uint64_t value = 0;
    for (const char c : field) {
        const uint64_t digit = c <= '9' ? static_cast<uint64_t>(c - '0')
                                        : static_cast<uint64_t>((c | 0x20) - 'a' + 10);
        // Clamping at each step keeps the product far from overflowing 64 bits however long the
        // field is: "123456789" stops at 0xFFFFFFFF. The clamped value still counts as above FFFF
        // in checkCode.
        value = std::min<uint64_t>(value * 16 + digit, std::numeric_limits<uint32_t>::max());
    }
    return value;
}

// Serves a single run: the findings are moved out at the end, and the record checks leave their
// duplicate tracking filled. It holds only views of the table's bytes and the reserved weights, so
// both must outlive it.
class Checker {
public:
    Checker(std::string_view bytes, std::span<const uint8_t> reserved)
        : bytes(bytes), reserved(reserved), reading(readTableLikeLoader(bytes)) {
        // Entry n - 1 is the offset where line n begins: "ab\ncd" gives 0 and 3. A newline at the
        // very end adds an entry equal to the size, which stands for an empty last line.
        lineStarts.push_back(0);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n')
                lineStarts.push_back(i + 1);
        }
    }

    std::vector<TableFinding> run() {
        checkHeader();
        for (std::size_t i = 0; i < reading.records.size(); ++i)
            checkRecord(static_cast<int32_t>(i));
        checkLists();
        checkEnd();
        checkLines();
        // Stability matters when a line has several findings: they stay in the order of the
        // checks, such as a record's code before its weights.
        std::stable_sort(
            findings.begin(), findings.end(),
            [](const TableFinding& a, const TableFinding& b) { return a.line < b.line; });
        // A member is not moved implicitly on return, so without std::move the whole vector would
        // be copied.
        return std::move(findings);
    }

private:
    int32_t lineOf(std::size_t offset) const {
        return static_cast<int32_t>(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) -
                                    lineStarts.begin());
    }

    // Returns end when the range holds nothing but blanks, and callers compare against that to
    // recognise an empty stretch.
    std::size_t firstContent(std::size_t begin, std::size_t end) const {
        while (begin < end && isBlank(bytes[begin]))
            ++begin;
        return begin;
    }

    // A record's line: where its code starts, past any empty lines the code piece took in.
    int32_t recordLine(const TableRecord& record) const {
        return lineOf(firstContent(record.codeBegin, record.codeEnd));
    }
    int32_t recordLine(int32_t index) const {
        return recordLine(reading.records[static_cast<std::size_t>(index)]);
    }

    // Puts the list above the 16 bits of the code, so that the same unit in two lists gets two
    // keys: list 3 with U+0621 becomes 0x30621.
    static uint64_t elementKey(int32_t list, uint32_t code) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(list)) << 16) | (code & 0xFFFFU);
    }

    void report(int32_t line, std::string text) { findings.push_back({line, std::move(text)}); }

    // What the loader makes of a record's code.
    std::string readingOf(const TableRecord& record) const {
        // A contraction packs its first unit into the high half of the code and its second into
        // the low half: 0x06440627 is U+0644 U+0627.
        const uint32_t first = record.code >> 16;
        const uint32_t second = record.code & 0xFFFFU;
        switch (record.reach) {
        case RecordReach::OwnLine:
        case RecordReach::Zwnj:
            return unitName(record.code) + "'s own line";
        case RecordReach::Contraction:
            return "the contraction " + unitName(first) + " " + unitName(second);
        case RecordReach::Ignored:
            break;
        }
        // The reach of an ignored record does not say whether it was a pair, so a non-zero high
        // half decides.
        if (record.code >= 0x10000U)
            return "the contraction " + unitName(first) + " " + unitName(second) +
                   ", which it ignores";
        return "the code " + unitName(record.code) + ", which it ignores";
    }

    void checkHeader() {
        // With no count there is nothing to compare, so the other header checks are skipped.
        if (reading.end == TableReading::End::EmptyHeader) {
            report(1, bytes.empty() ? "the file is empty, and the loader rejects it"
                                    : "no count before the header's '=', and the loader "
                                      "rejects the table");
            return;
        }
        const std::string_view count = bytes.substr(0, reading.headerEnd);
        // Three digits fill the loader's read; the '=' right after them goes with the rest of
        // the line, as it should.
        const bool equalsFollows =
            reading.headerEnd < bytes.size() && bytes[reading.headerEnd] == '=';
        if (!reading.headerClosed && !equalsFollows) {
            report(1, "no '=' after at most three hex digits of header count, and the loader "
                      "reads " +
                          shown(count) + " as the count and skips the rest of that line");
        } else if (const std::string bad = nonHexOf(count); !bad.empty()) {
            report(1, "non-hex character " + shown(bad) + " in the header count " + shown(count) +
                          ", and the loader reads it as the digit 0: " +
                          weightName(reading.declaredLists));
        }
        // The remaining checks compare the header with the lists the lines open, which says
        // something useful only about a table the loader takes.
        if (!reading.loaderAccepts())
            return;
        const std::size_t opened = reading.lists.size();
        if (static_cast<uint64_t>(static_cast<uint32_t>(reading.declaredLists)) != opened) {
            // The suggested count appears only up to 0xFFF, the most that three hex digits hold:
            // twenty lists give "write 14=".
            report(1, "the header declares " + weightName(reading.declaredLists) +
                          " lists but the lines open " + weightName(static_cast<int32_t>(opened)) +
                          (opened <= 0xFFF ? " (write " + hex(opened, 1) + "=)" : "") +
                          ", and the loader goes by the lines");
        }
        // One unit with a non-empty list is enough, so the scan stops at the first. The sign of
        // the list index has to be tested before it is used, since a negative one stands for no
        // list.
        bool weighsALetter = false;
        for (uint32_t unit = 0x600; CollationTable::inBlock(unit) && !weighsALetter; ++unit) {
            const int32_t list = reading.listOf(unit);
            weighsALetter = list >= 0 && !reading.lists[static_cast<std::size_t>(list)].empty();
        }
        if (!weighsALetter) {
            report(1, std::string("no line gives a code unit of ") +
                          std::string(loaderBlockRange) +
                          " an element, and tartivo-sort refuses the table");
        }
    }

    // The code piece as its author wrote it: empty lines before it and its '[' left out.
    bool checkCode(const TableRecord& record, int32_t line) {
        // Returns true only when the written code and the loader's reading agree. On false the
        // difference is already reported, and checkRecord holds back findings that would take the
        // code at its word. The tests run from the coarsest to the finest, and each one relies on
        // those before it having passed.
        if (!record.codeClosed) {
            report(line, "the code runs past the " + std::to_string(loaderPieceSize) +
                             " bytes the loader reads at once, and the loader reads those as the "
                             "code: " +
                             readingOf(record) + ", and what follows as its weights");
            return false;
        }
        std::string_view code = bytes.substr(record.codeBegin, record.codeEnd - record.codeBegin);
        // Empty lines before the code go first, so that a newline found by the next test lies
        // after the code's first character.
        code.remove_prefix(firstContent(record.codeBegin, record.codeEnd) - record.codeBegin);
        // The search starts at 1 to pass over the code's own '['. A further '[' or a newline shows
        // that the piece ran on past its own text.
        if (code.find('\n') != std::string_view::npos ||
            code.find('[', 1) != std::string_view::npos) {
            report(line, "no ']' closes the code, and the loader reads up to the ']' on line " +
                             std::to_string(lineOf(record.codeEnd)) +
                             " as the code: " + readingOf(record));
            return false;
        }
        if (!code.empty() && code.front() == '[')
            code.remove_prefix(1);
        const std::vector<std::string_view> units = fields(code);
        std::vector<std::string> problems;
        if (units.size() > 2)
            problems.push_back("more than two code units");
        // Problems are collected into one finding instead of stopping at the first: "0621,,0627"
        // gives "more than two code units; an empty code".
        for (const std::string_view unit : units) {
            if (unit.empty())
                problems.push_back("an empty code");
            else if (const std::string bad = nonHexOf(unit); !bad.empty())
                problems.push_back("non-hex character " + shown(bad) + " in the code " +
                                   shown(unit));
            else if (valueOf(unit) > 0xFFFF)
                problems.push_back("the code " + shown(unit) + " is above FFFF");
        }
        if (!problems.empty()) {
            std::string text;
            for (const std::string& problem : problems)
                text += (text.empty() ? "" : "; ") + problem;
            report(line, text + ", and the loader reads " + readingOf(record));
            return false;
        }
        // One or two fields are left here, each with a value of at most FFFF, so the units can be
        // packed without spilling into each other.
        const uint64_t first = valueOf(units[0]);
        const bool pair = units.size() == 2;
        const uint64_t meant = pair ? (first << 16) | valueOf(units[1]) : first;
        // A pair with a zero first unit needs its own test: "0,0621" packs to 0x621, the same
        // number as the single code 0621, so the comparison alone would miss it.
        if (meant != record.code || (pair && first == 0)) {
            const std::string said = pair ? "the contraction " +
                                                unitName(static_cast<uint32_t>(first)) + " " +
                                                unitName(static_cast<uint32_t>(valueOf(units[1])))
                                          : unitName(static_cast<uint32_t>(first));
            // The loader's own split: the first comma, its '[' left out.
            const std::string_view loaderText =
                bytes.substr(record.codeBegin + 1, record.codeEnd - record.codeBegin - 1);
            const std::size_t comma = loaderText.find(',');
            std::string why = whyReadOtherwise(loaderText.substr(0, comma));
            // The second field is examined only when the first gave no reason, so the message
            // carries at most one.
            if (why.empty() && comma != std::string_view::npos)
                why = whyReadOtherwise(loaderText.substr(comma + 1));
            report(line,
                   "the line gives " + said + ", and the loader reads " + readingOf(record) + why);
            return false;
        }
        return true;
    }

    void checkWeights(const TableRecord& record, int32_t line) {
        const std::string_view piece =
            bytes.substr(record.weightsBegin, record.weightsEnd - record.weightsBegin);
        // Blanks after a line end are tolerated, so a ']' alone on the next line still closes the
        // weights. Only other text after the line end shows that the read went on into a further
        // line.
        const std::size_t lineEnd = piece.find('\n');
        const bool runsOn =
            lineEnd != std::string_view::npos && !trimmed(piece.substr(lineEnd)).empty();
        const std::string readAs = "(" + weightName(record.weights[0]) + ", " +
                                   weightName(record.weights[1]) + ", " +
                                   weightName(record.weights[2]) + ")";
        // An unclosed piece that is shorter than a full read is not caught here; it goes on to the
        // tests below like a closed one.
        if (!record.weightsClosed && piece.size() == static_cast<std::size_t>(loaderPieceSize)) {
            report(line, "the weights run past the " + std::to_string(loaderPieceSize) +
                             " bytes the loader reads at once, and the loader reads those as the "
                             "weights: " +
                             readAs + " and skips the rest of the line");
            return;
        }
        if (runsOn || piece.find('[', 1) != std::string_view::npos) {
            report(line, "no ']' closes the weights, and the loader reads up to the ']' on line " +
                             std::to_string(lineOf(record.weightsEnd)) +
                             " as the weights: " + readAs);
            return;
        }
        // The loader passes over the piece's first byte, meant to be the '['.
        const std::vector<std::string_view> raw = rawFields(piece.substr(1));
        // Both vectors have the same fields at the same positions. The trimmed ones are judged,
        // and the raw ones are kept because whyReadOtherwise has to see the blanks.
        const std::vector<std::string_view> weights = fields(piece.substr(1));
        if (weights.size() != 3) {
            report(line, std::to_string(weights.size()) +
                             (weights.size() == 1 ? " weight" : " weights") +
                             " instead of three, and the loader reads " + readAs);
        }
        // Both bounds are needed: the line may have fewer than three fields, and a fourth has no
        // weight in the record to compare with.
        for (std::size_t level = 0; level < 3 && level < weights.size(); ++level) {
            const std::string_view field = weights[level];
            const int32_t weight = record.weights[level];
            const std::string name = std::string(levelNames[level]) + " weight ";
            // The order of these cases counts: valueOf needs a non-empty field of hex digits to
            // mean anything, and the range is checked only for a weight that was read as written,
            // so a misread one is reported once.
            if (const std::string bad = nonHexOf(field); !bad.empty()) {
                report(line, "non-hex character " + shown(bad) + " in the " + name + shown(field) +
                                 ", and the loader reads it as the digit 0: " + weightName(weight));
            } else if (field.empty()) {
                report(line, "an empty " + name + ", and the loader reads " + weightName(weight));
            } else if (valueOf(field) != static_cast<uint32_t>(weight)) {
                report(line, "the " + name + shown(field) + " reads as " + weightName(weight) +
                                 whyReadOtherwise(raw[level]));
            } else if (record.weights != spaceWeights) {
                // All three weights must match for the exemption: (0x41, 0, 0) is passed over,
                // while (0x41, 1, 0) comes here and its first weight is reported.
                checkWeightRange(line, level, weight);
            }
        }
    }

    void checkWeightRange(int32_t line, std::size_t level, int32_t weight) {
        const std::string name = std::string(levelNames[level]) + " weight " + weightName(weight);
        // The first case that fits wins, so a weight gets at most one finding; 0x142 is reported
        // as kept as 0x42. Past this test the weight lies in 0..0xFF, so the narrowing to uint8_t
        // for the reserved lookup loses nothing. Zero passes the range tests on each level, but a
        // reserved zero would still be reported on the first.
        if (weight < 0 || weight > 0xFF) {
            report(line, name + " is above 0xFF, and the loader keeps its low byte " +
                             weightName(weight & 0xFF));
        } else if (level == 0 && weight != 0 && weight < firstLevelLow) {
            report(line, name + " is outside 0x42..0xFF, and the loader keeps it, so the element " +
                             "sorts with the space (0x41) or before it");
        } else if (level > 0 && weight > lowerLevelsHigh) {
            report(line, name + " is outside 0x01..0x40, and the loader keeps it, so a word's " +
                             levelNames[level] + " bytes can outweigh a following letter");
        } else if (level == 0 && std::find(reserved.begin(), reserved.end(),
                                           static_cast<uint8_t>(weight)) != reserved.end()) {
            report(line, name + " is reserved by the key builder, and the loader keeps it, so " +
                             "the element sorts with the key builder's own");
        }
    }

    void checkRecord(int32_t index) {
        const TableRecord& record = reading.records[static_cast<std::size_t>(index)];
        const int32_t line = recordLine(record);
        // Runs before the reach is looked at, so that a mistyped code is reported as a misreading
        // and not as a unit out of range.
        const bool codeAsMeant = checkCode(record, line);
        // The weights of an ignored line are not checked, since the loader does not use them.
        if (record.reach == RecordReach::Ignored) {
            if (codeAsMeant) {
                const bool pair = record.code >= 0x10000U;
                report(line, std::string(pair ? "the contraction's first unit " : "the code ") +
                                 unitName(pair ? record.code >> 16 : record.code) + " is outside " +
                                 std::string(loaderListedRange) +
                                 (pair ? "" : " and " + unitName(loaderZwnjUnit)) +
                                 ", and the loader ignores the line");
            }
            return;
        }
        checkWeights(record, line);
        if (record.reach == RecordReach::Zwnj) {
            if (previousZwnj >= 0) {
                report(line, "a second line for " + unitName(loaderZwnjUnit) +
                                 " (the first is on line " +
                                 std::to_string(recordLine(previousZwnj)) +
                                 "), and the loader replaces that line's element with this one");
            }
            previousZwnj = index;
            return;
        }
        const bool pair = record.reach == RecordReach::Contraction;
        // For an own line both units are the code itself, so its element is entered under its own
        // unit. After a line for U+0621, a contraction U+0621 U+0621 in the same list therefore
        // counts as a duplicate.
        const uint32_t first = pair ? record.code >> 16 : record.code;
        const uint32_t second = record.code & 0xFFFFU;
        // The key builder takes the first element of a list with the next unit's code, the
        // list's own element included.
        const auto [earlier, isFirst] =
            elementOwners.try_emplace(elementKey(record.list, second), index);
        // The element is entered above even for a misread code, because the loader stores it all
        // the same and a later line can clash with it. Only the findings that trust the written
        // code are left out.
        if (!codeAsMeant)
            return;
        if (isRewritten(first)) {
            report(line, "a line for " + unitName(first) + ", which the key builder rewrites " +
                             "before it reads the table, and the loader stores it where no key " +
                             "reaches it");
        }
        // What follows concerns contractions only; a repeated own line is left to checkLists.
        if (!pair)
            return;
        // A contraction of a block letter is taken only when its second unit is in the block.
        if (CollationTable::inBlock(first) && !CollationTable::inBlock(second)) {
            report(line, "the contraction's second unit " + unitName(second) + " is outside " +
                             std::string(loaderBlockRange) + ", and the loader stores the " +
                             "contraction where no key reaches it");
        } else if (isRewritten(second)) {
            report(line, "the contraction's second unit " + unitName(second) + " is rewritten by " +
                             "the key builder before it reads the table, and the loader stores " +
                             "the contraction where no key reaches it");
        }
        // try_emplace leaves an existing entry alone, so the entry still names the first record,
        // whose element the key builder takes.
        if (!isFirst) {
            report(line, "the list of " + unitName(first) + " already has an element for " +
                             unitName(second) + " on line " +
                             std::to_string(recordLine(earlier->second)) +
                             ", and the loader stores this one where no key reaches it");
        }
    }

    // Lists that a later own line replaced, and lists a contraction opened.
    void checkLists() {
        // For each list, the index of the record whose own line took over its unit, or -1 while
        // the list still stands.
        std::vector<int32_t> replacedBy(reading.lists.size(), -1);
        std::unordered_map<uint32_t, int32_t> current; // a unit's list so far
        for (std::size_t i = 0; i < reading.records.size(); ++i) {
            const TableRecord& record = reading.records[i];
            if (record.reach == RecordReach::OwnLine) {
                // The first own line of a unit with no list yet only registers its list. Otherwise
                // the unit's list so far is marked as replaced and the unit moves to the new one:
                // if records 0 and 1 share list 0 and record 2 is a second own line with list 1,
                // replacedBy[0] becomes 2.
                const auto [earlier, isFirst] = current.try_emplace(record.code, record.list);
                if (!isFirst) {
                    replacedBy[static_cast<std::size_t>(earlier->second)] = static_cast<int32_t>(i);
                    earlier->second = record.list;
                }
            } else if (record.reach == RecordReach::Contraction) {
                // Recording a contraction's list lets a later own line find it even when no own
                // line came before.
                current[record.code >> 16] = record.list;
            }
        }
        for (std::size_t list = 0; list < reading.lists.size(); ++list)
            checkList(list, replacedBy[list]);
    }

    void checkList(std::size_t list, int32_t replacer) {
        const std::vector<int32_t>& members = reading.lists[list];
        // The first member is the record that opened the list, and its reach decides the case: an
        // own line, or a contraction that came too early. A list must have at least one member
        // here.
        const TableRecord& front = reading.records[static_cast<std::size_t>(members.front())];
        if (front.reach == RecordReach::OwnLine) {
            if (replacer < 0)
                return;
            std::string dropped = "line " + std::to_string(recordLine(members.front()));
            if (members.size() > 1) {
                dropped += " and the contractions on lines";
                // Starts at 1 because member 0 is the own line, already named.
                for (std::size_t k = 1; k < members.size(); ++k)
                    dropped += (k > 1 ? ", " : " ") + std::to_string(recordLine(members[k]));
            }
            // Reported once, at the replacing line, whereas contractions placed before their own
            // line are each reported where they stand.
            report(recordLine(replacer),
                   "a second own line for " + unitName(front.code) + " (the first is on line " +
                       std::to_string(recordLine(members.front())) +
                       "), and the loader starts a new list here that drops " + dropped);
            return;
        }
        const uint32_t unit = front.code >> 16;
        if (replacer < 0) {
            report(recordLine(members.front()), "a contraction of " + unitName(unit) +
                                                    " before any own line of it, and the "
                                                    "loader gives its weights to " +
                                                    unitName(unit) + " alone as well");
            return;
        }
        for (const int32_t member : members) {
            report(recordLine(member), "a contraction of " + unitName(unit) +
                                           " before its own line (line " +
                                           std::to_string(recordLine(replacer)) +
                                           "), and the loader drops it when that line starts "
                                           "a new list");
        }
    }

    void checkEnd() {
        const std::size_t begin = reading.endCodeBegin;
        // Blank text at the end of the file leaves content equal to the size, so a final newline
        // after the last entry is not reported as an unclosed code.
        const std::size_t content = firstContent(begin, bytes.size());
        if (reading.end == TableReading::End::EmptyWeights) {
            report(lineOf(content), "no weights after the code's ']', and the loader rejects "
                                    "the whole table");
        } else if (reading.end == TableReading::End::CodeAtEnd && content < bytes.size()) {
            report(lineOf(content), "no ']' closes the code before the end of the file, and the "
                                    "loader drops the line");
        }
    }

    // Lines whose text another line's read took in or skipped, and text after the weights.
    void checkLines() {
        std::vector<int32_t> entryLines;
        for (const TableRecord& record : reading.records)
            entryLines.push_back(recordLine(record));
        // Only moves forward: lines are visited in ascending order, so spans that ended before one
        // line cannot hold a later one.
        std::size_t span = 0;
        for (std::size_t line = 2; line <= lineStarts.size(); ++line) {
            const std::size_t end = line < lineStarts.size() ? lineStarts[line] : bytes.size();
            // The first non-blank character stands for the whole line: the span that holds it
            // tells which read took the line in.
            const std::size_t at = firstContent(lineStarts[line - 1], end);
            if (at >= end)
                continue;
            while (span < reading.spans.size() && reading.spans[span].end <= at)
                ++span;
            if (span == reading.spans.size())
                return; // the loader stopped before this line
            checkLine(static_cast<int32_t>(line), reading.spans[span]);
        }
        for (std::size_t i = 1; i < reading.spans.size(); ++i)
            checkTail(reading.spans[i - 1], reading.spans[i]);
    }

    void checkLine(int32_t line, const TableSpan& span) {
        switch (span.kind) {
        case TableSpan::Kind::Header:
            report(line, "a line swallowed by the header, and the loader reads it as part of the "
                         "header count");
            return;
        case TableSpan::Kind::EmptyCode:
            report(line, "the line starts with ']', and the loader skips it");
            return;
        case TableSpan::Kind::Skip: {
            report(line, "a line swallowed by line " + std::to_string(lineOf(span.begin - 1)) +
                             ", and the loader skips it as the rest of that line");
            return;
        }
        case TableSpan::Kind::Code:
        case TableSpan::Kind::Weights:
            break;
        }
        // A span with a negative record index never became a record, so its owner is the line
        // where its own text starts.
        const int32_t owner =
            span.record >= 0 ? recordLine(span.record) : lineOf(firstContent(span.begin, span.end));
        // A line that owns the span was read as its own entry, which is the ordinary case and no
        // finding.
        if (owner >= line)
            return;
        report(line, "a line swallowed by line " + std::to_string(owner) +
                         ", and the loader reads it as part of that line's " +
                         (span.kind == TableSpan::Kind::Code ? "code" : "weights"));
    }

    void checkTail(const TableSpan& before, const TableSpan& skip) {
        if (skip.kind != TableSpan::Kind::Skip)
            return;
        // Both pieces must be closed and the skip must start on the entry's own line. After a
        // piece cut off at the read size, the skip holds the rest of that piece and not text that
        // follows the weights.
        const bool afterWeights =
            before.kind == TableSpan::Kind::Weights &&
            reading.records[static_cast<std::size_t>(before.record)].codeClosed &&
            reading.records[static_cast<std::size_t>(before.record)].weightsClosed &&
            recordLine(before.record) == lineOf(skip.begin);
        const bool afterHeader = before.kind == TableSpan::Kind::Header && reading.headerClosed;
        if (!afterWeights && !afterHeader)
            return;
        std::string_view tail = bytes.substr(skip.begin, skip.end - skip.begin);
        // Only the text up to the line end is quoted, without the blanks around it, so a skip of
        // just a line end gives no finding.
        tail = trimmed(tail.substr(0, tail.find('\n')));
        if (tail.empty())
            return;
        report(lineOf(skip.begin), std::string("text after the ") +
                                       (afterHeader ? "header" : "weights") + " (" + shown(tail) +
                                       "), and the loader ignores it");
    }

    std::string_view bytes;
    std::span<const uint8_t> reserved;
    TableReading reading;
    // Ascending by construction, as the binary search in lineOf requires.
    std::vector<std::size_t> lineStarts;
    std::vector<TableFinding> findings;
    // Stays -1 until a record with the Zwnj reach has been seen.
    int32_t previousZwnj = -1;
    // The first record of each code within each list.
    std::unordered_map<uint64_t, int32_t> elementOwners;
};

} // namespace

std::vector<TableFinding> checkTable(std::string_view bytes,
                                     std::span<const uint8_t> reservedWeights) {
    // The findings own their text, so they stay valid after the bytes are gone.
    return Checker(bytes, reservedWeights).run();
}

std::string formatFinding(std::string_view fileName, const TableFinding& finding) {
    return std::string(fileName) + ":" + std::to_string(finding.line) + ": " + finding.text;
}

} // namespace tartivo
