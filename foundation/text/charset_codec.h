// CharsetCodec: the exact two-way mapping between the bytes of one stored character set and
// Unicode, used wherever stored text is shown or typed (the styled-text control, the symbol
// grid).
//
// Which table a run's bytes use: source set 1 (Macintosh) or character set 77 is Mac Roman;
// 0, 1 and unknown sets are Windows-1252; 2 is the symbol font ("Symbol" and faces without a
// name use its table; other symbol faces such as "Wingdings" have no Unicode characters and
// show U+F0xx); 238, 204, 161, 162, 177, 178, 186, 163 and 222 are their Windows code pages;
// 255 is code page 437; 128, 134, 129 and 136 are the double-byte code pages 932, 936, 949 and
// 950. Johab (130) has no converter here: its upper bytes are undefined.
//
// Exactness: every byte sequence decodes to characters that encode back to the same bytes. A
// byte the code page leaves undefined, and a sequence whose character encodes to other bytes
// (duplicates in the vendor tables), decodes to U+F000 + byte per byte; any U+F000-U+F0FF
// encodes back to that byte in every codec. Bytes 0-31 and 127 are themselves everywhere, so
// tab (9), line break (10), page break (12) and paragraph end (13) survive in every set.
// Tables are built once per process from ICU and never depend on the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

class CharsetCodec {
public:
    // First code point of the private range that stands for raw bytes.
    static constexpr char32_t kRawByteBase = 0xF000;

    // The codec of a run's bytes (see above); the reference stays valid for the process.
    static const CharsetCodec& For(std::uint8_t charSet, std::uint8_t sourceSet = 0,
                                   std::string_view face = {});

    bool IsDoubleByte() const { return !m_doubles.empty(); }
    // The character of one single byte; 0 when the byte alone is no character (undefined,
    // or the lead byte of a double-byte character).
    char32_t DecodeByte(std::uint8_t byte) const { return m_singles[byte]; }

    // Appends the characters of `bytes` to `out`. With `widths`, appends each character's
    // byte count (1 or 2) there.
    void Decode(std::string_view bytes, std::u32string& out,
                std::vector<std::uint8_t>* widths = nullptr) const;
    // Writes the bytes of `c` to `out` and answers their count (1 or 2); 0 when this set
    // cannot hold the character.
    int Encode(char32_t c, char out[2]) const;
    bool CanEncode(char32_t c) const
    {
        char bytes[2];
        return Encode(c, bytes) != 0;
    }

    // Builds from an ICU converter name; nullptr builds the symbol table, or with rawSymbols
    // the table of symbol faces without Unicode characters. Callers use For().
    CharsetCodec(const char* converterName, bool rawSymbols);

private:
    void BuildFromConverter(const char* converterName);
    void BuildSymbolTable(bool rawSymbols);

    char32_t m_singles[256] = {};
    std::vector<char32_t> m_doubles; // 65536 entries (lead << 8 | trail) for double-byte sets
    // Sorted (character, bytes) pairs for encoding: a byte, or 0x10000 | lead << 8 | trail.
    std::vector<std::pair<char32_t, std::uint32_t>> m_reverse;
};

} // namespace qx
