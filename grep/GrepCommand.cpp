/*
 * Runs a fixed-string search over files, directories and standard input, matching by collation
 * rather than by bytes. runGrep loads the collator and hands each operand in turn to one Grep,
 * which walks directories, reads an input in pieces cut at line feeds, and searches a piece as a
 * whole before narrowing a match to its line. Output gathers in one buffer shared by all inputs,
 * flushed when it grows large and before messages about a file, so that results and errors keep
 * their order. The selected and trouble flags add up over the whole run and settle the exit
 * status.
 */
#include "grep/GrepCommand.h"

#include "cli/FileDescriptorIO.h"
#include "tartivo/Collator.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tartivo::grep {

namespace {

// GNU grep's default colours (GREP_COLORS ms=01;31:fn=35:ln=32:se=36).
constexpr std::string_view matchColor = "\33[01;31m\33[K";
constexpr std::string_view nameColor = "\33[35m\33[K";
constexpr std::string_view numberColor = "\33[32m\33[K";
constexpr std::string_view separatorColor = "\33[36m\33[K";
constexpr std::string_view colorEnd = "\33[m\33[K";

// Only writes the message and leaves the trouble flag alone: a caller whose message should lead to
// exit status 2 sets the flag itself. The binary file notice relies on this.
void reportTrouble(const std::string& message) {
    cli::writeAll(STDERR_FILENO, std::string(programName) + ": " + message + "\n");
}

// The state of one run. The options are held by reference and the searchers use the collator, so
// both must outlive this object. finish has to be called after the last operand, since no
// destructor writes what is left in `out`.
class Grep {
public:
    Grep(const GrepOptions& options, const Collator& collator) : options(options) {
        SearchOptions search;
        search.wholeWord = options.wholeWord;
        search.ignoreCase = options.ignoreCase;
        for (const std::string& pattern : options.patterns)
            searchers.emplace_back(collator, std::string_view(pattern), search);
        withNames = options.recursive || options.files.size() > 1;
    }

    // Searches one input a piece at a time, whole lines in each piece; one that cannot be
    // read is reported.
    void searchInput(const std::string& path, const std::string& shownName) {
        const bool standardInput = path == "-";
        const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            failed(shownName, errno);
            return;
        }
        FileState file{shownName};
        std::size_t kept = 0; // bytes of an unfinished line carried over
        bool ended = false;
        while (!ended && !file.done) {
            // The buffer is kept from one input to the next and does not shrink. There must be
            // room for a full read behind the carried bytes: with 100 kept in a buffer of
            // readSize, it grows to readSize + 100.
            if (buffer.size() - kept < readSize)
                buffer.resize(kept + readSize);
            std::size_t filled = kept;
            // Fill the piece, so that few lines are cut at its end.
            while (filled < buffer.size()) {
                const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0) {
                    failed(shownName, errno);
                    file.done = true;
                    ended = true;
                    break;
                }
                if (got == 0) {
                    ended = true;
                    break;
                }
                filled += static_cast<std::size_t>(got);
            }
            if (file.done)
                break;
            const std::string_view piece(buffer.data(), filled);
            // At the input's end all of it is searched, so a last line without a line feed counts
            // too. Before that, "ab\ncd" has its last line feed at 2, so whole is 3: "ab\n" is
            // searched now and "cd" is carried over.
            std::size_t whole = filled;
            if (!ended) {
                const std::size_t lastLineFeed = piece.rfind('\n');
                // A line longer than the piece: the piece grows until it holds it.
                whole = lastLineFeed == std::string_view::npos ? 0 : lastLineFeed + 1;
            }
            searchText(piece.substr(0, whole), file);
            kept = filled - whole;
            // The carried part may be longer than the part before it, so the two ranges can
            // overlap; memcpy would not do.
            std::memmove(buffer.data(), buffer.data() + whole, kept);
            // Nothing was searched because no line feed has come yet. Doubling keeps the rounds
            // few for a very long line, as each round scans the piece again from its start.
            if (kept == filled && !ended)
                buffer.resize(buffer.size() * 2);
        }
        if (!standardInput)
            ::close(fd);
        finishFile(file);
    }

    void searchOperand(const std::string& operand) {
        if (operand == "-") {
            searchInput("-", "(standard input)");
            return;
        }
        std::error_code error;
        // status follows links, so a link to a directory named on the command line is walked,
        // unlike one met inside the tree. When status fails, searchInput gets the operand and its
        // open reports the reason.
        const auto status = std::filesystem::status(operand, error);
        if (options.recursive && !error && std::filesystem::is_directory(status)) {
            searchDirectory(operand);
            return;
        }
        searchInput(operand, operand);
    }

    void finish() { cli::writeAll(STDOUT_FILENO, out); }
    bool selectedAny() const { return selected; }
    bool hadTrouble() const { return trouble; }

private:
    void searchDirectory(const std::string& directory) {
        std::error_code error;
        // This local hides the member of the same name, hence this->options below. A directory
        // that may not be read is passed over without setting `error`.
        const auto options = std::filesystem::directory_options::skip_permission_denied;
        for (auto entry = std::filesystem::recursive_directory_iterator(directory, options, error);
             !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
            // Links met inside the tree are not followed, as GNU grep -r does.
            if (entry->is_symlink() || !entry->is_regular_file())
                continue;
            std::string path = entry->path().string();
            std::string shown = path;
            // Only the shown name is shortened, "./a.txt" to "a.txt"; the file is opened by its
            // full path.
            if (this->options.filesImplied && shown.starts_with("./"))
                shown.erase(0, 2);
            searchInput(path, shown);
        }
        if (error) {
            trouble = true;
            reportTrouble(directory + ": " + error.message());
        }
    }

    // The earliest match at or after `from` of any pattern, the longest of those.
    std::optional<Match> earliest(std::string_view text, std::size_t from) {
        std::optional<Match> best;
        for (Collator::Searcher& searcher : searchers) {
            const auto found = searcher.find(text, from);
            // With the patterns "ab" and "abc" on "xabc", both start at 1 and end at 3 and 4, so
            // the second wins and -o or colour shows "abc" whole.
            if (found && (!best || found->start < best->start ||
                          (found->start == best->start && found->end > best->end)))
                best = found;
        }
        return best;
    }

    void putName(std::string_view name) {
        if (options.color)
            out.append(nameColor).append(name).append(colorEnd);
        else
            out.append(name);
    }

    void putSeparator() {
        if (options.color)
            out.append(separatorColor).append(":").append(colorEnd);
        else
            out += ':';
    }

    void putPrefix(std::string_view name, std::size_t lineNumber) {
        if (withNames) {
            putName(name);
            putSeparator();
        }
        if (options.lineNumbers) {
            const std::string number = std::to_string(lineNumber);
            if (options.color)
                out.append(numberColor).append(number).append(colorEnd);
            else
                out.append(number);
            putSeparator();
        }
    }

    void putMatch(std::string_view text) {
        if (options.color)
            out.append(matchColor).append(text).append(colorEnd);
        else
            out.append(text);
    }

    // Prints a selected line, or its matches with -o.
    void printLine(std::string_view line, std::string_view name, std::size_t lineNumber) {
        // Normally the prefix comes once, before the line; with -o it is repeated for each match,
        // as each gets an output line of its own.
        if (!options.onlyMatching)
            putPrefix(name, lineNumber);
        std::size_t printed = 0;
        for (std::size_t from = 0; from <= line.size();) {
            const auto match = earliest(line, from);
            if (!match)
                break;
            // An empty match has nothing to print or colour. Searching again from its end would
            // find it forever, so the search steps one byte on.
            if (match->end == match->start) {
                from = match->end + 1;
                continue;
            }
            if (options.onlyMatching) {
                putPrefix(name, lineNumber);
                putMatch(line.substr(match->start, match->end - match->start));
                out += '\n';
            } else if (options.color) {
                // `printed` marks how much of the line is already out. For "xaby" with a match at
                // [1, 3), "x" goes out plain, "ab" coloured, and `printed` becomes 3; the "y" is
                // added after the loop.
                out.append(line.substr(printed, match->start - printed));
                putMatch(line.substr(match->start, match->end - match->start));
                printed = match->end;
            } else {
                // Without colour the positions do not matter: `printed` is still 0, so the whole
                // line is written below.
                break;
            }
            from = match->end;
        }
        if (!options.onlyMatching) {
            out.append(line.substr(printed));
            out += '\n';
        }
        if (out.size() >= (std::size_t{1} << 20)) {
            cli::writeAll(STDOUT_FILENO, out);
            out.clear();
        }
    }

    // What is known of one input so far.
    struct FileState {
        std::string name;
        std::size_t count = 0;      // selected lines
        std::size_t lineNumber = 1; // of the line that starts the next piece
        bool binary = false;        // a NUL byte was seen
        bool done = false;          // nothing more is wanted of it
    };

    // Writes the pending results first, so that they come before the message when both streams go
    // to the same place.
    void failed(const std::string& name, int error) {
        trouble = true;
        cli::writeAll(STDOUT_FILENO, out);
        out.clear();
        reportTrouble(name + ": " + std::strerror(error));
    }

    // Searches whole lines (the last one may lack its line feed only at the input's end).
    void searchText(std::string_view text, FileState& file) {
        // Once set, this stays set for the rest of the input. Lines printed from earlier pieces,
        // before the first NUL byte was read, stand.
        file.binary = file.binary || std::memchr(text.data(), '\0', text.size()) != nullptr;
        std::size_t numbered = 0; // file.lineNumber is the number of the line that starts here
        std::size_t from = 0;
        while (from < text.size()) {
            auto match = earliest(text, from);
            if (!match)
                break;
            // At 0 there is nothing before the match, and start - 1 would wrap round to npos and
            // make rfind search the whole text.
            const std::size_t lineFeed = match->start == 0 ? std::string_view::npos
                                                           : text.rfind('\n', match->start - 1);
            const std::size_t start = lineFeed == std::string_view::npos ? 0 : lineFeed + 1;
            std::size_t end = text.find('\n', match->start);
            if (end == std::string_view::npos)
                end = text.size();
            if (match->end > end) {
                // A match across a line end (which weighs nothing) is no match: look again
                // within the line.
                const std::string_view line = text.substr(start, end - start);
                const std::size_t at = match->start - start;
                match = at < line.size() ? earliest(line, at + 1) : std::nullopt;
                if (!match) {
                    from = end + 1;
                    continue;
                }
            }
            selected = true;
            ++file.count;
            // One selected line settles the answer for -l, so `done` also stops the reading. This
            // comes before the test for -c, and finishFile keeps the same precedence.
            if (options.filesWithMatches) {
                file.done = true;
                break;
            }
            // With -c a file holding NUL bytes is counted to its end like any other, since the
            // binary check applies only to printing.
            if (!options.count) {
                if (file.binary) {
                    // As GNU grep: the lines of a file with NUL bytes are not printed.
                    cli::writeAll(STDOUT_FILENO, out);
                    out.clear();
                    reportTrouble(file.name + ": binary file matches");
                    file.done = true;
                    break;
                }
                // Counts only the line feeds since the last numbered line. In "a\nb\nc\n" a match
                // on "c" has start 4, with two line feeds before it, so the number goes from 1 to
                // 3 and the next count begins at 4.
                if (options.lineNumbers) {
                    file.lineNumber += static_cast<std::size_t>(
                        std::count(text.begin() + static_cast<std::ptrdiff_t>(numbered),
                                   text.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
                    numbered = start;
                }
                printLine(text.substr(start, end - start), file.name, file.lineNumber);
            }
            // Going on behind the line feed selects a line once, however many matches it has.
            from = end + 1;
        }
        // Adds the line feeds not yet counted, so that the number is right for the first line of
        // the next piece. A finished input has no next piece.
        if (options.lineNumbers && !file.done)
            file.lineNumber += static_cast<std::size_t>(
                std::count(text.begin() + static_cast<std::ptrdiff_t>(numbered), text.end(), '\n'));
    }

    // Runs for each input that could be opened, so -c prints 0 for one without matches, while -l
    // names only those with a selected line.
    void finishFile(const FileState& file) {
        if (options.filesWithMatches) {
            if (file.count > 0) {
                putName(file.name);
                out += '\n';
            }
        } else if (options.count) {
            if (withNames) {
                putName(file.name);
                putSeparator();
            }
            out.append(std::to_string(file.count)).push_back('\n');
        }
    }

    static constexpr std::size_t readSize = std::size_t{1} << 20;
    const GrepOptions& options;
    std::vector<Collator::Searcher> searchers;
    bool withNames = false;
    bool selected = false;
    bool trouble = false;
    std::vector<char> buffer;
    std::string out;
};

} // namespace

int runGrep(const GrepOptions& options) {
    // The optional lets the collator be built inside the try block and still outlive it. Declared
    // before `grep`, it is also destroyed after it, as the searchers need.
    std::optional<Collator> collator;
    try {
        CollatorOptions collation;
        collation.levels = options.strength;
        collator.emplace(Collator::shipped(collation));
    } catch (const std::exception& error) {
        reportTrouble(error.what());
        return exitTrouble;
    }
    Grep grep(options, *collator);
    for (const std::string& file : options.files)
        grep.searchOperand(file);
    grep.finish();
    // Trouble outranks a match: if one file cannot be opened, the status is 2 even when others had
    // selected lines.
    if (grep.hadTrouble())
        return exitTrouble;
    return grep.selectedAny() ? exitMatch : exitNoMatch;
}

} // namespace tartivo::grep
