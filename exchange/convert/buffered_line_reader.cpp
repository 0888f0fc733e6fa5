/*
 * Splits a file into lines one byte at a time: ReadLine takes its bytes from ByteAt, which reloads
 * the window for a position outside it, and m_position moves only past consumed bytes, so AtEnd
 * can probe without losing one.
 */
#include "exchange/convert/buffered_line_reader.h"

#include "platform/file.h"

namespace qx {

BufferedLineReader::BufferedLineReader(CFile& file)
    : m_file(file), m_window(kWindowSize), m_position(file.GetPosition())
{
}

bool BufferedLineReader::ByteAt(std::uint64_t position, unsigned char& byte)
{
    if (position < m_windowStart || position >= m_windowStart + m_windowBytes) {
        // Position 40000 loads from 35904, keeping the 4,096 bytes before it in the window.
        m_windowStart = position < kWindowSize ? position : position - kRefillBack;
        // Zeroed before the seek and read, so if either throws, the window counts as empty and the
        // next call refills it.
        m_windowBytes = 0;
        m_file.Seek(static_cast<std::int64_t>(m_windowStart), CFile::begin);
        m_windowBytes = m_file.Read(m_window.data(), static_cast<unsigned>(kWindowSize));
        if (position >= m_windowStart + m_windowBytes)
            return false;
    }
    byte = m_window[static_cast<std::size_t>(position - m_windowStart)];
    return true;
}

std::size_t BufferedLineReader::ReadLine(std::string& line, std::size_t capacity, bool& macintosh)
{
    line.clear();
    unsigned char byte = 0;
    bool endedAtCr = false;
    while (ByteAt(m_position, byte)) {
        ++m_position;
        if (byte == '\r') {
            endedAtCr = true;
            break;
        }
        if (byte == '\n')
            break;
        // Written as an addition so that a capacity of 0 cannot wrap; with 10, the ninth character
        // is the last stored.
        if (line.size() + 2 <= capacity)
            line.push_back(static_cast<char>(byte));
    }
    if (endedAtCr) {
        if (ByteAt(m_position, byte) && byte == '\n')
            ++m_position;
        else
            macintosh = true;
    }
    return line.size();
}

bool BufferedLineReader::AtEnd()
{
    unsigned char byte = 0;
    return !ByteAt(m_position, byte);
}

} // namespace qx
