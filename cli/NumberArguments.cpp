/*
 * Reads unsigned number arguments with multiplier suffixes and words the message for a bad one.
 * parseBufferSize runs the general reader first, then uses its status and end position to add what
 * the reader does not know: the default KiB unit, 'b' and '%'.
 */
#include "cli/NumberArguments.h"

#include "cli/MemoryFigures.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <unistd.h>

namespace tartivo::cli {

namespace {

constexpr std::uintmax_t most = std::numeric_limits<std::uintmax_t>::max();

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// value * 1024^power, or false when that overflows.
bool scale(std::uintmax_t& value, int power) {
    for (int i = 0; i < power; ++i) {
        // Tested before multiplying, since unsigned arithmetic would wrap silently. On failure
        // value may already be partly scaled, so callers must not use it.
        if (value > most / 1024)
            return false;
        value *= 1024;
    }
    return true;
}

int powerOf(char suffix) {
    switch (suffix) {
    case 'k': case 'K': return 1;
    case 'm': case 'M': return 2;
    case 'g': case 'G': return 3;
    case 't': case 'T': return 4;
    case 'P': return 5;
    case 'E': return 6;
    case 'Z': return 7;
    case 'Y': return 8;
    default: return -1;
    }
}

} // namespace

ReadNumber readNumberArgument(std::string_view text, std::string_view suffixes) {
    ReadNumber read;
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at]))
        ++at;
    if (at < text.size() && text[at] == '-')
        return read;
    if (at < text.size() && text[at] == '+')
        ++at;
    const std::size_t digits = at;
    bool overflow = false;
    // Digits are consumed even after an overflow, so that end still lands behind the number and a
    // suffix there is judged too.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const auto digit = static_cast<std::uintmax_t>(text[at] - '0');
        if (read.value > (most - digit) / 10)
            overflow = true;
        else
            read.value = read.value * 10 + digit;
    }
    if (overflow)
        read.value = most;
    read.end = at;
    // With no digits, at stays on the suffix, so "K" goes on below with value 1 and becomes 1024.
    if (at == digits) {
        // A suffix alone counts as 1 of it.
        if (at < text.size() && !suffixes.empty() && suffixes.find(text[at]) != std::string_view::npos)
            read.value = 1;
        else
            return read;
    }
    read.status = overflow ? NumberArgument::tooLarge : NumberArgument::ok;
    if (at == text.size())
        return read;
    // The list decides which letters this caller allows; end stays on a refused character, where
    // parseBufferSize looks for it.
    if (suffixes.find(text[at]) == std::string_view::npos || powerOf(text[at]) < 0) {
        read.status = NumberArgument::invalidSuffix;
        return read;
    }
    if (!scale(read.value, powerOf(text[at]))) {
        read.value = most;
        read.status = NumberArgument::tooLarge;
    }
    // Anything behind the suffix makes it invalid, even after an overflow: "1KB" ends with end at
    // the B.
    read.end = ++at;
    if (at != text.size())
        read.status = NumberArgument::invalidSuffix;
    return read;
}

std::string numberArgumentMessage(NumberArgument status, std::string_view option,
                                  std::string_view text) {
    std::string message;
    if (status == NumberArgument::tooLarge)
        return message.append(option).append(" argument '").append(text).append("' too large");
    message.append(status == NumberArgument::invalidSuffix ? "invalid suffix in " : "invalid ");
    return message.append(option).append(" argument '").append(text).append("'");
}

std::variant<std::uintmax_t, std::string> parseBufferSize(std::string_view text,
                                                          std::string_view option) {
    ReadNumber read = readNumberArgument(text, "EgGkKmMPtTYZ");
    // Tells "10" from "10K", where end is past the K: only the first is scaled here, to 10240. It
    // also keeps "1Kb" from passing as bytes.
    const bool endsInDigit = read.end > 0 && text[read.end - 1] >= '0' && text[read.end - 1] <= '9';
    // No suffix: KiB.
    if (read.status == NumberArgument::ok && endsInDigit && !scale(read.value, 1))
        read.status = NumberArgument::tooLarge;
    // 'b' bytes, '%' a share of the physical memory.
    if (read.status == NumberArgument::invalidSuffix && endsInDigit && read.end + 1 == text.size()) {
        if (text[read.end] == 'b') {
            read.status = NumberArgument::ok;
        } else if (text[read.end] == '%') {
            const double bytes = physicalMemory() * static_cast<double>(read.value) / 100;
            // Compared before the cast, because converting a double outside the integer's range is
            // undefined. The limit itself rounds up as a double, hence the strict comparison.
            if (bytes < static_cast<double>(most)) {
                read.value = static_cast<std::uintmax_t>(bytes);
                read.status = NumberArgument::ok;
            } else {
                read.status = NumberArgument::tooLarge;
            }
        }
    }
    if (read.status != NumberArgument::ok)
        return numberArgumentMessage(read.status, option, text);
    return read.value;
}

} // namespace tartivo::cli
