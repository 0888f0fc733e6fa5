/*
 * Builds a table that turns a reference type and field index of the sibling product into a target
 * type and field number. The constructor gives each row its target type and a copy of the generic
 * fields, then applies the differences written as short texts in kChanges, parsed by ApplyChanges
 * and Number. After construction the rows are not written again: MapType and MapField check ranges
 * and look up. The parser relies on the notation being followed exactly, so an edit to the texts
 * must keep to it.
 */
#include "styles/sibling/vk_field_map.h"

#include <string_view>

namespace qx {
namespace {

// Indexed by sibling type. Types 8 and 26 both give 15, so the map can't be inverted and a
// converter has to choose which of the two wins.
constexpr std::uint16_t kTargetTypes[VKFieldMap::kTypeCount] = {
    0xFFFF, 3,  23,  22,    21748, 4901, 25853, 17, 15, 5024, 7,     18,
    10,     19, 886, 19790, 21964, 11,   14,    12, 5,  21,   20,    8,
    4,      0,  15,  13,    32686, 6,    31260, 16, 2,  6965, 27737, 17762,
};

// Target fields of the generic row, by sibling field index.
constexpr std::int16_t kGenericFields[VKFieldMap::kFieldCount] = {
    -1, -1,  -1,  4,   1,   20,  42, 45, 12, -1, -1, 10, 22,  9,   7,   24, 18,
    19, -99, -99, -99, -99, -99, 32, 30, 43, 40, -1, 21, -99, -99, -99, -1, 38,
};

// How each row differs from the generic row: "indices:value" groups separated by "; ",
// indices separated by ",", "a-b" a range. A row given as "=n" equals row n.
struct RowChanges {
    int row;
    std::string_view changes;
};

// Rows 0 and 33 have no entry and keep the generic fields; row 33 must stay so, as kGenericType
// names it as the fallback. An "=n" row copies row n as it stands at that moment, so it must come
// after row n's own entry, as 25 comes after 19.
constexpr RowChanges kChanges[] = {
    {1, "13,14,16,17,23,24,26,28:-1"},
    {2, "3:9; 4:7; 11:-1; 12:15; 13:-1; 14:16; 15:22; 26:41"},
    {3, "11:-1; 12:15; 15:-99; 26:41; 28:-99; 30:22"},
    {4, "=1"},
    {5, "11,12,13,15,16,17,23,24,26,28:-1"},
    {6, "12-17,23,24,26,28:-1"},
    {7, "11:-1; 12:15; 13,14,15,23,24,26,28:-1; 29:5"},
    {8, "11:-1; 12:15; 13,14:-1; 15:22; 23,24:-1; 26:41; 28:-99; 31:5"},
    {9, "11,14,24,26:-1"},
    {10, "11:-1; 12:15; 13,14:-1; 15:22; 23,24,26:-1; 28:-99"},
    {11, "4:7; 11:-1; 12:-99; 13,14:-1; 15:15; 23,24:-1; 26:41"},
    {12, "8:-99; 11,13:-1; 15:-99; 26:-1; 28:12"},
    {13, "4:-99; 11,12,13:-1; 15:15; 24,26:-1; 28:-99"},
    {14, "11,13,14,15,17,24,26:-1"},
    {15, "11,13,14,15,23,24,26:-1"},
    {16, "13,14,23,24,26:-1"},
    {17, "4:7; 11:-1; 12:15; 13,14:-1; 15:-99; 24,26:-1; 29:13; 30:5"},
    {18, "4:-99; 11,12,13:-1; 14:-99; 15:-1; 17:-99; 22:19; 24:-1; 26:41; 28:-99; 30:26; 31:5"},
    {19, "11:-1; 12:15; 13:-1; 15:22; 26:41"},
    {20, "11:11; 12:-99; 13,14:-1; 15:-99; 23,24,26:-1; 28:-99; 30:22"},
    {21, "3:9; 4:7; 11:-1; 12:15; 13,14,15,23,24,26:-1; 28:-99"},
    {22, "8:-99; 11:-1; 12:-99; 13:-1; 15:15; 16:13; 17:-99; 23,24,26:-1; 29:40; 30:39; 31:14"},
    {23, "3:-99; 11,12,13,15,16,17,23,24,26:-1; 28:-99"},
    {24, "11:-1; 12:23; 13,15,24,26:-1; 28:-99"},
    {25, "=19"},
    {26, "11-15:-1; 16:-99; 17,23,24,26:-1; 28:-99"},
    {27, "3:9; 11,12,13:-1; 14:16; 15,24:-1; 26:41; 30:26; 31:5"},
    {28, "=14"},
    {29, "11-16,23,24,26:-1"},
    {30, "=14"},
    {31, "11,12,13:-1; 14:-99; 15,24:-1; 26:41; 30:26; 31:5"},
    {32, "13,14,16,17,23,24:-1; 28:-99"},
    {34, "13:-1; 15:15; 23,24,26:-1; 29:5"},
    {35, "11:-99; 12,13,15,16,17,23,24,26,28:-1; 29:2; 30:8"},
};

// A decimal number at `pos`, with an optional minus sign; `pos` moves past it.
int Number(std::string_view text, std::size_t& pos)
{
    // Only a leading minus counts as a sign. In "11-15" the first call stops at the dash, which
    // ApplyChanges then takes as a range mark.
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative)
        ++pos;
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
        value = value * 10 + (text[pos++] - '0');
    return negative ? -value : value;
}

// For "11-15:-1; 16:-99" the first group sets entries 11 to 15 to -1 and the second sets entry 16
// to -99. Entries that no group names keep the value they had.
template <class Fields> void ApplyChanges(std::string_view changes, Fields& fields)
{
    std::size_t pos = 0;
    while (pos < changes.size()) {
        // One group: the indices up to ":", then the value up to "; ".
        int indices[VKFieldMap::kFieldCount][2];
        int count = 0;
        while (changes[pos] != ':') {
            const int first = Number(changes, pos);
            int last = first;
            if (changes[pos] == '-') {
                ++pos;
                last = Number(changes, pos);
            }
            // A single index is kept as a range with equal ends, so one loop below serves both
            // forms. There is room for one pair per field, enough while a group names no index
            // twice.
            indices[count][0] = first;
            indices[count][1] = last;
            ++count;
            if (changes[pos] == ',')
                ++pos;
        }
        ++pos;
        const int value = Number(changes, pos);
        for (int i = 0; i < count; ++i) {
            for (int index = indices[i][0]; index <= indices[i][1]; ++index)
                fields[static_cast<std::size_t>(index)] = static_cast<std::int16_t>(value);
        }
        if (pos < changes.size())
            pos += 2; // "; "
    }
}

} // namespace

VKFieldMap::VKFieldMap()
{
    for (int type = 0; type < kTypeCount; ++type) {
        Row& row = m_rows[static_cast<std::size_t>(type)];
        row.targetType = kTargetTypes[type];
        for (int index = 0; index < kFieldCount; ++index)
            row.fields[static_cast<std::size_t>(index)] = kGenericFields[index];
    }
    // Needs the generic fields in place, since a text lists differences only.
    for (const RowChanges& changes : kChanges) {
        auto& fields = m_rows[static_cast<std::size_t>(changes.row)].fields;
        if (changes.changes.starts_with('=')) {
            std::size_t pos = 1;
            fields = m_rows[static_cast<std::size_t>(Number(changes.changes, pos))].fields;
        } else {
            ApplyChanges(changes.changes, fields);
        }
    }
}

int VKFieldMap::MapType(int type) const
{
    // The stored 16-bit value widens to int, so "<Default>" comes back as 65535 and stays distinct
    // from the -1 given here.
    if (type < 0 || type >= kTypeCount)
        return -1;
    return m_rows[static_cast<std::size_t>(type)].targetType;
}

int VKFieldMap::MapField(int type, int index) const
{
    // The index is tested first, so a pair with both parts out of range gives -1. A bad type alone
    // gives 0, which IsNoField does not count as none.
    if (index < 0 || index >= kFieldCount)
        return kNoField;
    if (type < 0 || type >= kTypeCount)
        return 0;
    return m_rows[static_cast<std::size_t>(type)].fields[static_cast<std::size_t>(index)];
}

} // namespace qx
