// FormatRun and FormatRunArray: the character-format runs of a styled string.
//
// A run covers `length` bytes of a styled string's text with one format: style bits, point
// size (0 = the default size of the place that shows it), face name (empty = default face;
// at most 31 characters, NUL-padded to 32 bytes), source set (0 Windows ANSI, 1 Macintosh
// Roman) and Windows character set (0 ANSI, 1 default, 2 symbol, ...). The in-memory layout is
// the 44-byte run (the archive form is different; see styled_string_archive.h).
//
// FormatRunArray keeps runs in order. Offsets and counts are in characters (bytes) of the
// text the runs cover; runs are never longer than 0x7FFFFFFF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

struct FormatRun {
    static constexpr uint16_t kBold = 0x0001;
    static constexpr uint16_t kItalic = 0x0002;
    static constexpr uint16_t kUnderline = 0x0004;
    static constexpr uint16_t kSuperscript = 0x0100;
    static constexpr uint16_t kSubscript = 0x0200;
    // The only style bits that survive loading.
    static constexpr uint16_t kStyleMask = 0x0307;
    static constexpr size_t kFaceSize = 32; // bytes of the face field, NUL included

    static constexpr uint8_t kSourceWindows = 0;
    static constexpr uint8_t kSourceMacintosh = 1;
    static constexpr uint8_t kAnsiCharset = 0;
    static constexpr uint8_t kDefaultCharset = 1;
    static constexpr uint8_t kSymbolCharset = 2;

    FormatRun() = default;
    // A face longer than 31 characters is cut.
    FormatRun(uint16_t styleBits, uint16_t pointSize, const std::string& face, int32_t length,
              uint8_t charSet = 0, uint8_t sourceSet = 0);

    // Same style bits, point size, character set, source set and face (byte for byte); the
    // lengths are not compared.
    bool IsSameFormat(const FormatRun& other) const;
    // No style bits, size, source set or character set, and no face.
    bool IsPlain() const;
    std::string GetFaceName() const;
    void SetFaceName(const std::string& face);

    int32_t length = 0;
    uint16_t styleBits = 0;
    uint16_t pointSize = 0;
    char faceName[kFaceSize] = {};
    uint8_t sourceSet = 0;
    uint8_t charSet = 0;
};

class FormatRunArray {
public:
    FormatRunArray() = default;

    int GetSize() const { return static_cast<int>(m_runs.size()); }
    bool IsEmpty() const { return m_runs.empty(); }
    FormatRun& operator[](int index) { return m_runs[static_cast<size_t>(index)]; }
    const FormatRun& operator[](int index) const { return m_runs[static_cast<size_t>(index)]; }
    FormatRun& GetAt(int index) { return (*this)[index]; }
    const FormatRun& GetAt(int index) const { return (*this)[index]; }
    std::vector<FormatRun>::const_iterator begin() const { return m_runs.begin(); }
    std::vector<FormatRun>::const_iterator end() const { return m_runs.end(); }

    // New runs are zero-filled; 0 frees the buffer. growBy -1 keeps the stored grow-by.
    void SetSize(int count, int growBy = -1);
    int Add(const FormatRun& run);
    // Stores a copy at index, growing the array to index + 1 first when needed.
    void SetAtGrow(int index, const FormatRun& run);
    // Makes room for n copies of run at index; an index past the size grows the array to
    // index + n with zero-filled runs between.
    void InsertAt(int index, const FormatRun& run, int n = 1);
    void InsertArrayAt(int index, const FormatRunArray& other);
    void RemoveAt(int index, int n = 1);
    // Appends other's runs, merging other's first run into the last run when formats match.
    void Append(const FormatRunArray& other);
    // The runs over characters [offset, offset + count), cut to the range. Empty when count <= 0
    // or the offset lies at or past the end of the runs.
    FormatRunArray Extract(int offset, int count) const;
    // Run lengths for a text replacement of `removed` characters at `start` by `inserted` ones;
    // the inserted characters take the format of the run that held start. At the very end of
    // the runs the last run grows (a plain run is added when there are none). Negative
    // arguments change nothing.
    void AdjustForReplace(int start, int removed, int inserted);
    // Same count, and per index the same length and format.
    bool IsEqual(const FormatRunArray& other) const;
    // Sum of the run lengths, in 64 bits.
    int64_t TotalLength() const;

private:
    std::vector<FormatRun> m_runs;
    int m_growBy = 0;
};

} // namespace qx
