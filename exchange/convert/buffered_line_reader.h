// BufferedLineReader: the lines of a text file read through a 32,768-byte window.
//
// Lines end at CR LF, LF or a lone CR (a CR followed by anything but LF, or by the end of the
// file). A lone CR marks a Macintosh file: the caller's Macintosh flag is set while the line
// that ends so is read, so that line already counts as Macintosh. A line stores at most
// `capacity` - 1 characters; the rest of a longer line is skipped.
//
// The window is refilled when the position lies outside it: from the position itself when it
// is below 32,768, else from 4,096 bytes before it. Read errors raise the file's exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

class CFile;

class BufferedLineReader {
public:
    static constexpr std::size_t kWindowSize = 32768;
    static constexpr std::uint64_t kRefillBack = 4096;

    // Reads from the file's current position; the file must outlive the reader.
    explicit BufferedLineReader(CFile& file);

    // Reads the next line into `line` (at most capacity - 1 characters, no line end) and
    // answers the number of characters stored; 0 for an empty line or at the end of the file.
    // Sets `macintosh` when the line ends with a lone CR; never clears it.
    std::size_t ReadLine(std::string& line, std::size_t capacity, bool& macintosh);

    // True when every byte of the file has been read.
    bool AtEnd();

private:
    // The byte at `position`, refilling the window; false at the end of the file.
    bool ByteAt(std::uint64_t position, unsigned char& byte);

    CFile& m_file;
    std::vector<unsigned char> m_window;
    std::uint64_t m_windowStart = 0;
    std::size_t m_windowBytes = 0;
    std::uint64_t m_position;
};

} // namespace qx
