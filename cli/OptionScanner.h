#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tartivo::cli {

// One long option: its name without "--", whether it takes an argument, and the id that
// the scanner reports for it (a short option's letter where it has one).
struct LongOption {
    enum class Argument { none, required, optional };
    std::string_view name;
    Argument argument;
    int id;
};

// What the scanner found next.
struct ScannedArgument {
    enum class Kind { option, operand, error, end };
    Kind kind = Kind::end;
    int id = 0;                        // option: its id
    std::optional<std::string> value;  // option: its argument; operand: its text
    const LongOption* longOption = nullptr; // option: the long option, if spelt so
    bool valueWasSeparate = false;     // option: its argument was the next word
    std::string message;               // error: getopt's words, without the program name
};

// Reads a command line as GNU getopt_long does with operands kept in order: clustered short
// options (-cr, -k1,1, -t:), long options by any unique prefix (--rev), --name=value or
// --name value, "--" before operands only, "-" an operand. The errors are getopt's words:
// "invalid option -- 'x'", "option '--s' is ambiguous; possibilities: '--sort' '--stable'".
class OptionScanner {
public:
    // shortOptions: the letters, each followed by ':' when it takes an argument.
    OptionScanner(std::vector<std::string> words, std::string_view shortOptions,
                  std::vector<LongOption> longOptions);

    ScannedArgument next();

    // The word after the last one read, unread, if any (for the obsolete +POS1 -POS2 keys).
    const std::string* peekWord() const;
    void skipWord();
    // How many words are left unread, the one peekWord shows included.
    std::size_t wordsLeft() const { return words.size() - index; }
    // Gives back a separate argument just read, to be read again as a word of its own.
    void unreadSeparateValue();
    // Every word from here on is an operand.
    void operandsOnly() { onlyOperands = true; }

private:
    ScannedArgument shortOption();
    ScannedArgument longOption(std::string_view text);

    std::vector<std::string> words;
    std::string shortOptions;
    std::vector<LongOption> longOptions;
    std::size_t index = 0;   // the next word
    std::size_t inCluster = 0; // within words[index]: the next short option letter, or 0
    bool onlyOperands = false;
};

} // namespace tartivo::cli
