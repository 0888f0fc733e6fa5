// RecordListLayout: the six columns a database's record lists can show, each with a heading,
// the field it shows, a relative width and whether it is shown. The database stores it as its
// settings object 2004; views work on copies.
//
// Archive form, six columns in order, no count, version or header:
//
// | field   | bytes                                                         |
// |---------|---------------------------------------------------------------|
// | shown   | u32 little-endian, 0 or 1                                     |
// | heading | the archive's string form (length prefix, bytes, no NUL)      |
// | code    | u32; its low byte is the column code of the record list       |
// | width   | u32, relative width                                           |
//
// Column codes: 0 record ID; 1 to 45 field n; 255 first non-empty author field; 254 title;
// 253 date; 252 the workform's name; 250 author or title.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"

namespace qx {

class DBDocument;

inline constexpr int kLayoutColumns = 6;
inline constexpr uint8_t kColumnRecordId = 0;
inline constexpr uint8_t kColumnAuthorOrTitle = 250;
inline constexpr uint8_t kColumnWorkform = 252;
inline constexpr uint8_t kColumnDate = 253;
inline constexpr uint8_t kColumnTitle = 254;
inline constexpr uint8_t kColumnAuthor = 255;
inline constexpr int kLayoutDefaultWidth = 180;
// Longest heading the Record List page accepts.
inline constexpr size_t kMaxColumnHeading = 31;

struct LayoutColumn {
    uint32_t shown = 0;
    std::string heading;
    uint32_t code = 0;
    uint32_t width = kLayoutDefaultWidth;
    bool operator==(const LayoutColumn&) const = default;
};

class RecordListLayout : public CObject {
public:
    // The default: Author, Title and Date shown; Record ID, Keywords and Workform hidden.
    RecordListLayout();
    RecordListLayout(const RecordListLayout& other) = default;
    RecordListLayout& operator=(const RecordListLayout& other) = default;
    bool operator==(const RecordListLayout& other) const { return m_columns == other.m_columns; }

    // Loading reads exactly six columns (CArchiveException on a short archive).
    void Serialize(CArchive& ar) override;

    // Columns 0 to 5 (std::out_of_range otherwise).
    const LayoutColumn& Column(int index) const { return m_columns.at(static_cast<size_t>(index)); }
    LayoutColumn& Column(int index) { return m_columns.at(static_cast<size_t>(index)); }
    bool IsShown(int index) const { return Column(index).shown != 0; }
    const std::string& GetHeading(int index) const { return Column(index).heading; }
    uint32_t GetFieldCode(int index) const { return Column(index).code; }
    uint32_t GetWidth(int index) const { return Column(index).width; }
    int ShownCount() const;

private:
    std::array<LayoutColumn, kLayoutColumns> m_columns;
};

// The pixel widths of the shown columns for a grid client width: each its relative width's
// share (width * clientWidth / total, rounded down). Stored widths come from outside: a width
// with the top bit set counts as 0, and when the shown widths add up to 0 every shown column
// gets an equal share.
std::vector<int> ShownColumnWidths(const RecordListLayout& layout, int clientWidth);

// The Record List page's field combo: "Author", "Title", "Date", "Workform", "Record ID", then
// fields 1 to 45. Index of a column code (-1 for a code the combo cannot show, such as 250),
// and the code of an index (an index outside the combo, -1 for no selection, keeps `previous`).
int FieldComboIndexOfCode(uint32_t code);
uint32_t FieldCodeOfComboIndex(int index, uint32_t previous);

// The database's layout (settings object 2004, loaded on first use; the default when the
// database has none or it cannot be read).
RecordListLayout GetRecordListLayout(DBDocument& doc);
// Stores it in the database and flushes: 0. A read-only database keeps it in memory: non-zero.
int SetRecordListLayout(DBDocument& doc, const RecordListLayout& layout);

} // namespace qx
