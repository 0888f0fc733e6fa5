// Test helpers: the bytes of earlier-version block databases (".DAT") and their settings files
// (".QMT"), built record by record.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qx::test {

using Bytes = std::vector<uint8_t>;

// Tagged fields: 0xFE, code (field + 3), text; then 0xFE and the terminator code.
inline Bytes TaggedFields(const std::vector<std::pair<int, std::string>>& fields,
                          uint8_t terminator = 0xFF)
{
    Bytes out;
    for (const auto& [field, text] : fields) {
        out.push_back(0xFE);
        // Field 4 is written as code 7 and field 45 as code 48. The cast keeps the low byte, so a
        // field number must stay small enough for its code not to meet a terminator value.
        out.push_back(static_cast<uint8_t>(field + 3));
        out.insert(out.end(), text.begin(), text.end());
    }
    out.push_back(0xFE);
    out.push_back(terminator);
    return out;
}

// A style-run entry: start, height, ascent, face, point size (big-endian, 20 bytes).
inline Bytes RunEntry(uint32_t start, uint8_t face, uint16_t height = 14, uint16_t ascent = 12,
                      uint16_t size = 12, uint8_t filler = 0)
{
    // The numbers go out high byte first: start in bytes 0-3, height in 4-5, ascent in 6-7, then
    // face in 10, filler in 11 and size in 12-13. A start of 0x80000000 therefore begins with the
    // byte 0x80.
    return {static_cast<uint8_t>(start >> 24),
            static_cast<uint8_t>(start >> 16),
            static_cast<uint8_t>(start >> 8),
            static_cast<uint8_t>(start),
            static_cast<uint8_t>(height >> 8),
            static_cast<uint8_t>(height),
            static_cast<uint8_t>(ascent >> 8),
            static_cast<uint8_t>(ascent),
            0,
            3,
            face,
            filler,
            static_cast<uint8_t>(size >> 8),
            static_cast<uint8_t>(size),
            0,
            0,
            0,
            0,
            0,
            0};
}

// Marker (not FE FE FE FE), count, entries.
inline Bytes RunTable(const std::vector<Bytes>& entries)
{
    // The count is a big-endian u16 whose high byte stays 0 here, so a table can hold up to 255
    // entries. Two entries make 6 + 2 * 20 = 46 bytes.
    Bytes out{0, 0, 0, 0, 0, static_cast<uint8_t>(entries.size())};
    for (const Bytes& e : entries)
        out.insert(out.end(), e.begin(), e.end());
    return out;
}

// Takes the first part by value and grows that copy, so the caller's bytes stay as they were.
inline Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Format 20: header blocks 0-2, records from block 3 (type 1, then 2; next block u32 at 252).
struct Format20File {
    // The three header blocks take 768 bytes, so the first record added gets block 768 / 256 = 3.
    explicit Format20File(bool macintosh = false) : bytes(768, 0)
    {
        bytes[0] = 0x80;
        bytes[1] = 20;
        const uint8_t magic[] = {0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00};
        std::copy(std::begin(magic), std::end(magic), bytes.begin() + 2);
        bytes[10] = macintosh ? 1 : 0;
    }
    static Bytes Stream(uint8_t workform, uint32_t number, const Bytes& rest)
    {
        // The record number is little-endian in bytes 1-4. With the five zero bytes the head is 10
        // bytes long, so the tagged fields start at offset 10.
        Bytes s{workform,
                static_cast<uint8_t>(number),
                static_cast<uint8_t>(number >> 8),
                static_cast<uint8_t>(number >> 16),
                static_cast<uint8_t>(number >> 24),
                0,
                0,
                0,
                0,
                0};
        return Concat(s, rest);
    }
    // Appends the record's blocks; answers the first block number.
    uint32_t Add(const Bytes& stream)
    {
        const auto first = static_cast<uint32_t>(bytes.size() / 256);
        // The test for 0 gives an empty stream one block too. Each block carries 251 data bytes at
        // 1-251, behind the type byte.
        for (size_t at = 0; at == 0 || at < stream.size(); at += 251) {
            Bytes block(256, 0);
            block[0] = at == 0 ? 1 : 2;
            for (size_t i = 0; i < 251 && at + i < stream.size(); ++i)
                block[1 + i] = stream[at + i];
            if (at + 251 < stream.size()) {
                // This block is not appended yet and will take number size / 256, so its
                // continuation is one higher. A stream of 414 bytes added first fills blocks 3 and
                // 4, and block 3 points to 4. The last block keeps 0 as its next number, also when
                // the stream is exactly 251 bytes.
                const auto next = static_cast<uint32_t>(bytes.size() / 256 + 1);
                block[252] = static_cast<uint8_t>(next);
                block[253] = static_cast<uint8_t>(next >> 8);
            }
            bytes.insert(bytes.end(), block.begin(), block.end());
        }
        return first;
    }
    Bytes bytes;
};

// Formats 12-14: header block 0, records from block 1 (0xFD, data 1-253, next u16 at 254).
struct DosFile {
    DosFile(int format, bool macintosh, uint8_t delimiter) : bytes(256, 0)
    {
        // Format 12 has its mark and delimiter at places of its own and no Macintosh flag, so that
        // argument has no effect there.
        if (format == 12) {
            bytes[120] = 7;
            bytes[129] = delimiter;
        } else {
            bytes[249] = static_cast<uint8_t>(format);
            bytes[250] = macintosh ? 1 : 0;
            bytes[49] = delimiter;
        }
    }
    // The 40 bytes of header items, then the fields.
    static Bytes Stream(uint8_t workform, uint16_t number, const Bytes& fields)
    {
        Bytes s(40, 0);
        s[0] = 0xFF;
        s[1] = 0xFE;
        // Unlike format 20, the record number is big-endian here: 0x0102 gives the bytes 1, 2.
        s[2] = 0;
        s[3] = workform;
        s[4] = 0xFE;
        s[5] = 1;
        s[6] = static_cast<uint8_t>(number >> 8);
        s[7] = static_cast<uint8_t>(number);
        s[8] = 0xFE;
        s[9] = 2;
        s[34] = 0xFE;
        s[35] = 3;
        return Concat(s, fields);
    }
    uint32_t Add(const Bytes& stream)
    {
        const auto first = static_cast<uint32_t>(bytes.size() / 256);
        for (size_t at = 0; at == 0 || at < stream.size(); at += 253) {
            Bytes block(256, 0);
            block[0] = 0xFD;
            for (size_t i = 0; i < 253 && at + i < stream.size(); ++i)
                block[1 + i] = stream[at + i];
            // Writes just the low byte of the next number, so a chained record must lie below
            // block 256.
            if (at + 253 < stream.size())
                block[254] = static_cast<uint8_t>(bytes.size() / 256 + 1);
            bytes.insert(bytes.end(), block.begin(), block.end());
        }
        return first;
    }
    // Pads to the 728 bytes the header check reads.
    Bytes Finished() const
    {
        // Pads a copy in whole blocks, so the member keeps its size and a later Add still numbers
        // its blocks correctly. A header and one record make 512 bytes, which become 768.
        Bytes out = bytes;
        while (out.size() < 768)
            out.insert(out.end(), 256, 0);
        return out;
    }
    Bytes bytes;
};

// A settings file: the header block, then one block per workform.
struct SettingsFile {
    SettingsFile() : bytes(1226, 0) {}
    Bytes& AddWorkform(const std::string& name,
                       const std::vector<std::pair<int, std::string>>& labels)
    {
        Bytes block(1226, 0);
        for (const auto& [field, label] : labels) {
            // A label slot is a length byte and 20 characters. Field 4 starts at 21 * 3 = 63.
            // Nothing cuts the label, so a longer one would run into the next slot.
            const size_t at = 21 * static_cast<size_t>(field - 1);
            block[at] = static_cast<uint8_t>(label.size());
            std::copy(label.begin(), label.end(), block.begin() + static_cast<long>(at + 1));
            // The mask starts at bit 4 for field 1. Field 4 is bit 7 of byte 1219, and field 45 is
            // bit 48, the lowest bit of byte 1225, which is the last of the block.
            const int bit = field + 3;
            block[1219 + static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(1 << (bit % 8));
        }
        // The name has 22 characters of room, 1197-1218, before the mask begins.
        block[1196] = static_cast<uint8_t>(name.size());
        std::copy(name.begin(), name.end(), block.begin() + 1197);
        bytes.insert(bytes.end(), block.begin(), block.end());
        return bytes;
    }
    Bytes bytes;
};

} // namespace qx::test
