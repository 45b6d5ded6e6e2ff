/*
 * Hands out a command line one option, operand or error per call to next(), which passes dashed
 * words on to shortOption() or longOption(). They share two positions: index, the next unread
 * word, and inCluster, nonzero while letters of words[index] are still unread. A call that
 * consumes text moves these on before it returns, so the next call carries on from there. Errors
 * come back as values, and reading past the last word yields the end kind again.
 */
#include "cli/OptionScanner.h"

namespace tartivo::cli {

namespace {

ScannedArgument error(std::string message) {
    ScannedArgument found;
    found.kind = ScannedArgument::Kind::error;
    found.message = std::move(message);
    return found;
}

} // namespace

OptionScanner::OptionScanner(std::vector<std::string> words, std::string_view shortOptions,
                             std::vector<LongOption> longOptions)
    : words(std::move(words)), shortOptions(shortOptions), longOptions(std::move(longOptions)) {}

const std::string* OptionScanner::peekWord() const {
    // Null inside a cluster too, since words[index] is then partly read.
    return inCluster == 0 && index < words.size() ? &words[index] : nullptr;
}

void OptionScanner::skipWord() {
    if (inCluster == 0 && index < words.size())
        ++index;
}

// Only right straight after a result with valueWasSeparate set, when index stands just past that
// argument.
void OptionScanner::unreadSeparateValue() {
    if (index > 0)
        --index;
}

ScannedArgument OptionScanner::next() {
    if (inCluster != 0)
        return shortOption();
    if (index >= words.size())
        return {};
    const std::string& word = words[index];
    ScannedArgument found;
    // The size test makes "-" and the empty word operands, and guards word[1] below.
    if (onlyOperands || word.size() < 2 || word[0] != '-') {
        ++index;
        found.kind = ScannedArgument::Kind::operand;
        found.value = word;
        return found;
    }
    if (word == "--") {
        onlyOperands = true;
        ++index;
        return next();
    }
    if (word[1] == '-') {
        ++index;
        return longOption(std::string_view(word).substr(2));
    }
    // Skips the dash; index stays on this word until shortOption() has used it up.
    inCluster = 1;
    return shortOption();
}

ScannedArgument OptionScanner::shortOption() {
    const std::string& word = words[index];
    const char letter = word[inCluster++];
    const bool clusterEnds = inCluster == word.size();
    // ':' is a marker in shortOptions, so it must not be found as a letter.
    const auto at = letter == ':' ? std::string::npos : shortOptions.find(letter);
    if (clusterEnds) {
        inCluster = 0;
        ++index;
    }
    if (at == std::string::npos)
        return error(std::string("invalid option -- '") + letter + "'");
    ScannedArgument found;
    found.kind = ScannedArgument::Kind::option;
    found.id = static_cast<unsigned char>(letter);
    if (at + 1 < shortOptions.size() && shortOptions[at + 1] == ':') {
        // The rest of the word is the argument: in -rk2, 'r' is returned first, then 'k' with "2".
        if (!clusterEnds) {
            found.value = word.substr(inCluster);
            inCluster = 0;
            ++index;
        } else if (index < words.size()) {
            found.value = words[index++];
            found.valueWasSeparate = true;
        } else {
            return error(std::string("option requires an argument -- '") + letter + "'");
        }
    }
    return found;
}

ScannedArgument OptionScanner::longOption(std::string_view text) {
    const std::string_view name = text.substr(0, text.find('='));
    const LongOption* match = nullptr;
    std::vector<const LongOption*> candidates;
    for (const LongOption& option : longOptions) {
        // An exact name wins over longer ones: --check is found although --check-table begins with
        // it too.
        if (option.name == name) {
            match = &option;
            break;
        }
        if (option.name.substr(0, name.size()) == name)
            candidates.push_back(&option);
    }
    if (match == nullptr && candidates.size() == 1)
        match = candidates.front();
    if (match == nullptr && candidates.empty())
        return error("unrecognized option '--" + std::string(text) + "'");
    if (match == nullptr) {
        std::string message = "option '--" + std::string(text) + "' is ambiguous; possibilities:";
        for (const LongOption* candidate : candidates)
            message += " '--" + std::string(candidate->name) + "'";
        return error(message);
    }
    ScannedArgument found;
    found.kind = ScannedArgument::Kind::option;
    found.id = match->id;
    found.longOption = match;
    const std::string fullName = "--" + std::string(match->name);
    // A shorter name means there was an '=', so --output= gives an empty value, not a missing one.
    // An optional argument is taken only this way: --check quiet leaves "quiet" as the next word.
    if (name.size() < text.size()) {
        if (match->argument == LongOption::Argument::none)
            return error("option '" + fullName + "' doesn't allow an argument");
        found.value = std::string(text.substr(name.size() + 1));
    } else if (match->argument == LongOption::Argument::required) {
        if (index >= words.size())
            return error("option '" + fullName + "' requires an argument");
        found.value = words[index++];
        found.valueWasSeparate = true;
    }
    return found;
}

} // namespace tartivo::cli
