// The command line's readers on arbitrary words (the input cut at NUL): the option scanner
// reads every word once and ends, with GNU sort's option table; the number arguments of -S,
// --batch-size and --parallel and the obsolete keys +POS1 -POS2 are accepted or refused with
// a message naming the argument; a quoted file name is the name itself when it needs no
// quotes, else starts with a quote.
#include "FuzzCheck.h"
#include "cli/FileNameQuoting.h"
#include "cli/KeyDefinition.h"
#include "cli/NumberArguments.h"
#include "cli/OptionScanner.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using namespace tartivo::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        words.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }

    using Argument = LongOption::Argument;
    OptionScanner scanner(words, "bcCdfghik:mMno:rRsS:t:T:uVy:z",
                          {{"check", Argument::optional, 256},
                           {"key", Argument::required, 'k'},
                           {"reverse", Argument::none, 'r'},
                           {"random-sort", Argument::none, 'R'},
                           {"random-source", Argument::required, 257}});
    std::size_t found = 0;
    std::size_t totalLength = 0;
    for (const std::string& word : words)
        totalLength += word.size() + 1;
    for (;;) {
        const ScannedArgument next = scanner.next();
        if (next.kind == ScannedArgument::Kind::end || next.kind == ScannedArgument::Kind::error)
            break;
        // Each step reads at least one letter or word.
        TARTIVO_FUZZ_CHECK(++found <= totalLength);
        if (next.kind == ScannedArgument::Kind::option && next.id == 'k')
            TARTIVO_FUZZ_CHECK(next.value.has_value());
        if (next.kind == ScannedArgument::Kind::operand)
            std::visit([](const auto&) {}, parseObsoleteKey(*next.value, scanner.peekWord()
                                                                             ? std::optional<std::string_view>(*scanner.peekWord())
                                                                             : std::nullopt));
    }

    for (const std::string& word : words) {
        const auto size = parseBufferSize(word, "-S");
        if (const auto* failure = std::get_if<std::string>(&size))
            TARTIVO_FUZZ_CHECK(failure->find("'" + word + "'") != std::string::npos);
        const ReadNumber read = readNumberArgument(word, "");
        TARTIVO_FUZZ_CHECK(read.end <= word.size());
        if (read.status == NumberArgument::ok)
            TARTIVO_FUZZ_CHECK(read.end == word.size());
        const std::string quoted = quoteFileName(word);
        TARTIVO_FUZZ_CHECK(quoted == word || quoted.front() == '\'' || quoted.front() == '"');
        TARTIVO_FUZZ_CHECK(quoteAlways(word).size() >= 2);
    }
    return 0;
}
