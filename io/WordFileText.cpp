/*
 * Decodes first, then drops the CR of each CR LF pair within the same string, without a second
 * buffer.
 */
#include "io/WordFileText.h"

namespace tartivo {

std::optional<DecodeError> decodeWordFile(std::string_view bytes, std::u16string& out) {
    out.clear();
    if (auto error = appendDecodedText(bytes, out))
        return error;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == u'\r' && i + 1 < out.size() && out[i + 1] == u'\n')
            continue;
        // kept never passes i, so no unread unit is overwritten.
        out[kept++] = out[i];
    }
    out.resize(kept);
    return std::nullopt;
}

} // namespace tartivo
