/*
 * Builds the usage text as one string, from two synopsis lines made at run time and a long
 * constant that follows them. The program's name comes from the shared diagnostics header, so the
 * synopsis follows a change of that name, while the constant spells out its own wording. Nothing
 * here is derived from the code that carries out the options: a changed default, suffix or option
 * letter has to be changed in the text by hand. The function only returns the string, and writing
 * it out is left to the caller.
 */
#include "cli/HelpText.h"

#include "cli/Diagnostics.h"

namespace tartivo::cli {

namespace {

// This raw string is kept character for character: its spaces and line breaks are the layout,
// backslashes would not be escapes, and a comment placed inside would become part of the help. It
// ends at the first closing parenthesis directly followed by a double quote, so the text must not
// hold that pair. It starts on the same line as the opening parenthesis because a break there
// would add an empty line, and the break after its last sentence ends the final line. In the -h
// example 2K comes before 1G because the unit orders, 1 and 3, are compared before the numbers 2
// and 1.
constexpr const char* body = R"(Write the sorted lines of all FILEs to standard output, in Urdu dictionary order.
Input is UTF-8, or UTF-16 with a byte-order mark; output is UTF-8.

With no FILE, or when FILE is -, read standard input.

Mandatory arguments to long options are mandatory for short options too.
Ordering options:

  -b, --ignore-leading-blanks  ignore leading blanks
  -d, --dictionary-order      punctuation and symbols add nothing to the order
  -f, --ignore-case           fold Latin lower case to upper case characters
  -g, --general-numeric-sort  compare according to general numerical value
  -i, --ignore-nonprinting    leave out controls and invisible format characters
  -M, --month-sort            compare (unknown) < 'JAN' < ... < 'DEC', and
                                (unknown) < جنوری < ... < دسمبر
  -h, --human-numeric-sort    compare human readable numbers (e.g., 2K 1G)
  -n, --numeric-sort          compare according to string numerical value;
                                Urdu and Arabic-Indic digits and the Arabic
                                decimal separator count too
  -R, --random-sort           shuffle, but group identical keys
      --random-source=FILE    get random bytes from FILE
  -r, --reverse               reverse the result of comparisons
      --sort=WORD             sort according to WORD: general-numeric -g,
                                human-numeric -h, month -M, numeric -n,
                                random -R, version -V
  -V, --version-sort          runs of digits by their value, the rest of the
                                text in Urdu order

Other options:

      --batch-size=NMERGE   merge at most NMERGE inputs at once
  -c, --check, --check=diagnose-first  check for sorted input; do not sort
  -C, --check=quiet, --check=silent  like -c, but do not report first bad line
      --compress-program=PROG  compress temporaries with PROG
      --debug               annotate the part of the line used to sort, and
                              warn about questionable usage to stderr
      --files0-from=F       read input from the files specified by
                              NUL-terminated names in file F;
                              if F is - then read names from standard input
  -k, --key=KEYDEF          sort via a key; KEYDEF gives location and type
  -m, --merge               merge already sorted files; do not sort
  -o, --output=FILE         write result to FILE instead of standard output;
                              FILE may be an input
  -s, --stable              stabilize sort by disabling last-resort comparison
  -S, --buffer-size=SIZE    use SIZE for main memory buffer
  -t, --field-separator=SEP  use SEP instead of non-blank to blank transition
  -T, --temporary-directory=DIR  use DIR for temporaries, not $TMPDIR or /tmp;
                              multiple options specify multiple directories
      --parallel=N          change the number of sorts run concurrently to N
  -u, --unique              with -c, check for strict ordering;
                              without -c, output only the first of an equal run
  -z, --zero-terminated     line delimiter is NUL, not newline

Tartivo's own options:

      --table=FILE          collation table (default: the one shipped with the
                              program; one in the working directory is not used)
  -l, --levels=N            compare on the first N levels: 1 letters, 2 plus
                              marks, 3 everything (default 3)
      --csv                 fields are CSV fields (RFC 4180), separated by ','
                              unless -t names another; a record may span lines
      --print-keys          write each line as its whole compared key in
                              lowercase hex, a TAB, then the line
      --check-table=FILE    report every line of table FILE that the loader
                              reads otherwise than meant; exit 1 if any
      --help        display this help and exit
      --version     output version information and exit

KEYDEF is F[.C][OPTS][,F[.C][OPTS]] for start and stop position, where F is a
field number and C a character position in the field; both are origin 1, and
the stop position defaults to the line's end. If neither -t nor -b is in
effect, characters in a field are counted from the beginning of the preceding
whitespace. OPTS is one or more single-letter ordering options [bdfgiMhnRrV],
which override global ordering options for that key. If no key is given, use
the entire line as the key. Use --debug to diagnose incorrect key usage.

SIZE may be followed by the following multiplicative suffixes:
% 1% of memory, b 1, K 1024 (default), and so on for M, G, T, P, E, Z, Y.
The resources options (-S, -T, --parallel, --batch-size, --compress-program)
never change the output.

Lines equal on every key are ordered by the whole line in Urdu order as a last
resort, which only -r changes (by input position with -s; with -u the first
of lines equal on every key is kept). Characters are Unicode characters; the order of
letters comes from the collation table.

Exit status: 0 success, 1 -c or -C found disorder, 2 trouble.
)";

} // namespace

// Each call builds a new string that the caller owns. The text is joined by plain concatenation,
// not through a format string, so the percent signs in the SIZE paragraph need no doubling.
std::string helpText() {
    const std::string name(programName);
    // The name is a std::string so that + joins text here, as two bare literals could not be
    // added. "Usage: " and "  or:  " are both seven characters wide, which puts the two names in
    // the same column; a change to one needs the same width in the other.
    return "Usage: " + name + " [OPTION]... [FILE]...\n  or:  " + name +
           " [OPTION]... --files0-from=F\n" + body;
}

} // namespace tartivo::cli
