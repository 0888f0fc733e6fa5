/*
 * Turns a big-endian table of style runs into the style bits of a record's fields. Read checks the
 * table against the record and the settings and stores its entries; ApplyToField then cuts each
 * field's text at the run borders. A single cursor, m_current with m_left, moves forward through
 * the runs and is shared by NextPiece, Skip and ApplyToField. Fields must therefore be given in
 * ascending order, with none of the workform's fields left out, or later text takes the wrong
 * styles.
 */
#include "exchange/convert/earlier_style_runs.h"

#include <algorithm>

#include "database/record.h"
#include "exchange/convert/earlier_settings.h"
#include "foundation/styled_string.h"

namespace qx {

namespace {

constexpr size_t kEntrySize = 20;
constexpr uint32_t kNoTableMarker = 0xFEFEFEFE;
constexpr uint16_t kAllowedFaceBits = 0x0067; // bold, italic, underline, condense, extend
constexpr uint8_t kCondense = 0x20;
constexpr uint8_t kExtend = 0x40;
constexpr uint16_t kMaxPointSize = 255;

uint16_t BigEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t BigEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

} // namespace

uint16_t EarlierStyleRunTable::StyleBitsOfFace(uint8_t face)
{
    auto bits = static_cast<uint16_t>(
        face & (FormatRun::kBold | FormatRun::kItalic | FormatRun::kUnderline));
    // When both bits are set condense wins: face 0x61 gives bold and superscript, without
    // subscript.
    if (face & kCondense)
        bits |= FormatRun::kSuperscript;
    else if (face & kExtend)
        bits |= FormatRun::kSubscript;
    return bits;
}

bool EarlierStyleRunTable::Read(std::span<const uint8_t> stream, size_t at, const DBRecord& record,
                                const EarlierSettingsDocument& settings)
{
    Clear();
    // The subtraction comes after the size check, so it cannot wrap; `at + 4` could for a huge
    // offset.
    if (at > stream.size() || stream.size() - at < 4)
        return false;
    const uint8_t* p = stream.data() + at;
    const uint8_t* end = stream.data() + stream.size();
    if (BigEndian32(p) == kNoTableMarker)
        return false;
    p += 4;
    const int workform = record.GetWorkform();
    if (workform < 0 ||
        workform >= EarlierSettingsDocument::kFirstUserWorkform + settings.GetBlockCount())
        return false;
    for (int n = 1; n <= 45; ++n)
        if (!record.GetField(n).IsEmpty() && !settings.UsesField(workform, n))
            return false;
    if (end - p < 2)
        return false;
    const uint16_t count = BigEndian16(p);
    p += 2;
    // The whole table must fit before any entry is read, so the loop needs no bounds checks: 3
    // runs need 60 bytes after the count.
    if (count == 0 || static_cast<size_t>(end - p) < count * kEntrySize)
        return false;
    // Bytes 14 to 19 of an entry are not stored; the step of 20 passes over them.
    for (uint16_t i = 0; i < count; ++i, p += kEntrySize) {
        Entry entry;
        entry.start = BigEndian32(p);
        entry.height = BigEndian16(p + 4);
        entry.ascent = BigEndian16(p + 6);
        entry.font = BigEndian16(p + 8);
        entry.face = p[10];
        entry.filler = p[11];
        entry.pointSize = BigEndian16(p + 12);
        m_entries.push_back(entry);
    }
    if (!Validate()) {
        Clear();
        return false;
    }
    return true;
}

bool EarlierStyleRunTable::Validate()
{
    if (m_entries.empty())
        return false;
    // The cursor gives the first entry to the first character, so a table starting at 4 would
    // style characters 0 to 3 too early without this plain run. It is added before the checks and
    // passes them.
    if (m_entries.front().start != 0)
        m_entries.insert(m_entries.begin(), Entry{0, 14, 12, 256, 0, 0, 0});
    uint32_t previous = 0;
    for (const Entry& entry : m_entries) {
        // Starts that go down would give runs of negative length.
        if (entry.start > 0x7FFFFFFF || entry.start < previous)
            return false;
        if (entry.ascent > entry.height || entry.pointSize > kMaxPointSize)
            return false;
        // The filler is shifted above the eight face bits, so any nonzero filler fails the same
        // mask.
        if ((entry.face | entry.filler << 8) & ~kAllowedFaceBits)
            return false;
        previous = entry.start;
    }
    return true;
}

int64_t EarlierStyleRunTable::NextPiece(int64_t count)
{
    const int last = static_cast<int>(m_entries.size()) - 1;
    // Runs of length 0 are stepped over here. With starts 0, 5, 5 and 9 the first run gives 5
    // characters, the second none and the third 4.
    while (m_left == 0 && m_current < last) {
        ++m_current;
        m_left = m_current < last ? static_cast<int64_t>(m_entries[m_current + 1].start) -
                                        m_entries[m_current].start
                                  : 0;
    }
    // No next start bounds the last run, so it takes whatever is asked for.
    if (m_current == last)
        return count;
    const int64_t piece = std::min(count, m_left);
    m_left -= piece;
    return piece;
}

void EarlierStyleRunTable::Skip(int64_t count)
{
    while (count > 0 && !m_entries.empty())
        count -= NextPiece(count);
}

void EarlierStyleRunTable::ApplyToField(CStyledString& field)
{
    if (m_entries.empty())
        return;
    CStyledString styled;
    // Refers into `field`, so `field` may be replaced only after the loop has copied the last
    // piece.
    const std::string& text = field.GetText();
    int64_t done = 0;
    const auto length = static_cast<int64_t>(text.size());
    while (done < length) {
        const int64_t piece = NextPiece(length - done);
        const Entry& run = m_entries[static_cast<size_t>(m_current)];
        styled.AppendRun(text.data() + done, static_cast<int>(piece),
                         FormatRun(StyleBitsOfFace(run.face), 0, "", static_cast<int32_t>(piece)));
        done += piece;
    }
    field = styled;
    // With runs at 0 and 6, a field of 5 characters leaves one in the first run; the separator
    // uses it up, and the next field starts in the second run.
    Skip(1);
}

bool EarlierStyleRunTable::ApplyToRecord(std::span<const uint8_t> stream, size_t at,
                                         DBRecord& record, const EarlierSettingsDocument& settings)
{
    if (!Read(stream, at, record, settings))
        return false;
    for (int n = 1; n <= 45; ++n) {
        if (!settings.UsesField(record.GetWorkform(), n))
            continue;
        CStyledString field = record.GetField(n);
        ApplyToField(field);
        // An empty field is not written back, but ApplyToField has still consumed its separator.
        if (!field.IsEmpty())
            record.SetField(n, field);
    }
    Clear();
    return true;
}

void EarlierStyleRunTable::Clear()
{
    m_entries.clear();
    m_current = -1;
    m_left = 0;
}

} // namespace qx
