// The bridge between stored styled strings (bytes in each run's character set) and the
// Unicode text a window shows and edits.
//
// DecodeStyledString gives the characters of each run with both offsets; AppendEncodedText
// turns edited characters back into bytes and runs. Together they are exact: decoding a
// styled string and encoding each decoded run in its own format gives the same text and runs.
// A character the run's set cannot hold takes the set the text edge chooses for it
// (stored_text.h: a typed "ł" in a Western run becomes byte 0xB3 of set 238); one that no set
// holds becomes "?".
//
// ByteOffsetMap converts between character positions (the window's) and byte offsets (the
// stored text's); they differ only where a character takes two bytes (double-byte sets).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/styled_string.h"

namespace qx {

// One run of decoded text.
struct BridgedRun {
    FormatRun format; // length = byteLength
    int byteStart = 0;
    int byteLength = 0;
    int charStart = 0;
    int charLength = 0;
};

struct DecodedStyledText {
    std::u32string text;
    std::vector<BridgedRun> runs;
};

// The characters of every run, decoded through the run's set (see CharsetCodec).
DecodedStyledText DecodeStyledString(const CStyledString& string);

// The characters of `bytes` in a run of this format.
std::u32string DecodeRunText(std::string_view bytes, const FormatRun& format);

// Appends `text` to `out` in `format` (its length is ignored), merging with equal neighbours;
// characters the format's set cannot hold form runs in the sets the text edge chooses (a
// symbol run's face is dropped for them). Answers the count stored as "?" (no set holds them).
int AppendEncodedText(CStyledString& out, std::u32string_view text, const FormatRun& format);

// The bytes one character takes in a run of this format: 1 or 2.
int EncodedWidth(char32_t c, const FormatRun& format);

// Character positions <-> byte offsets of one text.
class ByteOffsetMap {
public:
    // Appends `text` as stored in a run of `format`.
    void Append(std::u32string_view text, const FormatRun& format);
    // Appends `count` characters that take one byte each.
    void AppendSingles(int count) { m_chars += count; }

    int CharCount() const { return m_chars; }
    int ByteCount() const { return m_chars + static_cast<int>(m_doubles.size()); }
    // The byte offset of character position `pos` (clamped to 0..CharCount()).
    int ToByte(int pos) const;
    // The character position of byte offset `offset` (clamped); an offset inside a two-byte
    // character gives that character's position.
    int ToChar(int offset) const;

private:
    int m_chars = 0;
    std::vector<int> m_doubles; // positions of the two-byte characters, ascending
};

} // namespace qx
