#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tartivo {

// FileReader::readUntil in byte mode over bytes in memory: up to maxCount bytes, stopping
// at the delimiter (consumed, not kept) or at the end, which sets the end flag as a failed
// get sets the stream's. The table loader reads a table's bytes with it, and the table
// checker replays the loader with it.
class PieceReader {
public:
    struct Piece {
        std::size_t begin = 0;
        std::size_t textEnd = 0; // the piece's bytes are [begin, textEnd)
        std::size_t end = 0;     // past the delimiter when one was consumed
        bool got() const { return textEnd > begin; }
        bool closed() const { return end > textEnd; }
    };

    explicit PieceReader(std::string_view bytes) : bytes(bytes) {}

    bool atEnd() const { return ended; }
    std::size_t position() const { return at; }
    std::string text(const Piece& piece) const {
        return std::string(bytes.substr(piece.begin, piece.textEnd - piece.begin));
    }

    Piece readUntil(int32_t maxCount, char delimiter) {
        Piece piece{at, at, at};
        for (int32_t count = 0; count < maxCount; ++count) {
            if (at >= bytes.size()) {
                ended = true;
                break;
            }
            if (bytes[at++] == delimiter)
                break;
            piece.textEnd = at;
        }
        piece.end = at;
        return piece;
    }

private:
    std::string_view bytes;
    std::size_t at = 0;
    bool ended = false;
};

} // namespace tartivo
