// EarlierStyleRunTable: the table of style runs that may follow the fields of a record of an
// earlier-version block database. It follows the field terminator:
//
//   4-byte marker (FE FE FE FE: no table; any other value is skipped), run count (u16 big-
//   endian), then that many 20-byte entries, all big-endian:
//   start u32 (first character of the run), line height u16, ascent u16, font u16, face byte
//   (bit 0 bold, 1 italic, 2 underline, 3 outline, 4 shadow, 5 condense, 6 extend), filler
//   byte, point size u16, colour 3 x u16.
//
// Character positions run through the fields of the record's workform in field order, each
// field's text followed by one separator character, also after an empty field.
//
// A table is refused ("no table": Read answers false) when the record's workform has no mask,
// a field that holds text is not one of its workform's, the count is 0, the bytes end early,
// or an entry is not sound: a start above 0x7FFFFFFF, starts that go down, an ascent above the
// line height, face or filler bits other than bold, italic, underline, condense and extend, or
// a point size above 255. A first run that does not start at 0 gets a default run in front.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qx {

class CStyledString;
class DBRecord;
class EarlierSettingsDocument;

class EarlierStyleRunTable {
public:
    struct Entry {
        uint32_t start = 0;
        uint16_t height = 0;
        uint16_t ascent = 0;
        uint16_t font = 0;
        uint8_t face = 0;
        uint8_t filler = 0;
        uint16_t pointSize = 0;
    };

    // Reads the table that starts at `stream[at]` for the record (its workform and fields as
    // read); false, with the table cleared, when there is none or it is refused.
    bool Read(std::span<const uint8_t> stream, size_t at, const DBRecord& record,
              const EarlierSettingsDocument& settings);
    // Gives the field the runs of its characters (replacing its runs), then consumes the
    // separator after it.
    void ApplyToField(CStyledString& field);
    // Read, then ApplyToField for every field of the record's workform in field order; the
    // table is cleared afterwards. False when there was no table (the record is unchanged).
    bool ApplyToRecord(std::span<const uint8_t> stream, size_t at, DBRecord& record,
                       const EarlierSettingsDocument& settings);
    // Consumes `count` characters of the runs.
    void Skip(int64_t count);
    void Clear();

    const std::vector<Entry>& GetEntries() const { return m_entries; }

    // Style bits of a run of this face: bold, italic, underline, then superscript for
    // condense, else subscript for extend.
    static uint16_t StyleBitsOfFace(uint8_t face);

private:
    bool Validate();
    // Length of the next piece of at most `count` characters, moving through the runs.
    int64_t NextPiece(int64_t count);

    std::vector<Entry> m_entries;
    int m_current = -1;
    int64_t m_left = 0; // characters left in the current run; the last run never runs out
};

} // namespace qx
