/*
 * Keeps the six column settings of the record lists in a settings slot of the database and derives
 * from them what the views show. Callers read the layout as a copy and store a changed one whole.
 * ShownColumnWidths scales the relative widths to pixels, and the two combo functions convert
 * between column codes and combo entries.
 */
#include "database/lists/record_list_layout.h"

#include <memory>

#include "database/db_document.h"
#include "platform/archive.h"

namespace qx {

namespace {

struct DefaultColumn {
    uint32_t shown;
    const char* heading;
    uint32_t code;
};

constexpr DefaultColumn kDefaults[kLayoutColumns] = {
    {0, "Record ID", kColumnRecordId},
    {1, "Author", kColumnAuthor},
    {1, "Title", kColumnTitle},
    {1, "Date", kColumnDate},
    {0, "Keywords", 45},
    {0, "Workform", kColumnWorkform},
};

// The combo's first five entries; fields follow from index 5.
constexpr uint32_t kComboCodes[] = {kColumnAuthor, kColumnTitle, kColumnDate, kColumnWorkform,
                                    kColumnRecordId};
constexpr int kComboNamed = 5;
constexpr uint32_t kFieldCount = 45;

RecordListLayout& Slot(DBDocument& doc, bool load)
{
    // The cast holds because the factory here makes a RecordListLayout; the same id must not be
    // used for another type.
    return static_cast<RecordListLayout&>(doc.UseSettingsSlot(
        kRecordListLayoutId, [] { return std::make_unique<RecordListLayout>(); }, load));
}

} // namespace

RecordListLayout::RecordListLayout()
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i] = {kDefaults[i].shown, kDefaults[i].heading, kDefaults[i].code,
                        kLayoutDefaultWidth};
}

void RecordListLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // This field order is the stored form, so the loading loop below must read in the same
        // order.
        for (const LayoutColumn& column : m_columns)
            ar << column.shown << column.heading << column.code << column.width;
        return;
    }
    // Loaded into a copy: a short archive leaves the layout as it was.
    std::array<LayoutColumn, kLayoutColumns> loaded;
    for (LayoutColumn& column : loaded)
        ar >> column.shown >> column.heading >> column.code >> column.width;
    m_columns = std::move(loaded);
}

int RecordListLayout::ShownCount() const
{
    int count = 0;
    for (const LayoutColumn& column : m_columns)
        count += column.shown != 0 ? 1 : 0;
    return count;
}

std::vector<int> ShownColumnWidths(const RecordListLayout& layout, int clientWidth)
{
    std::vector<int64_t> relative;
    int64_t total = 0;
    for (int i = 0; i < kLayoutColumns; ++i) {
        // Hidden columns add no entry, so an index into the result is not a layout column index.
        if (!layout.IsShown(i))
            continue;
        const auto width = static_cast<int32_t>(layout.GetWidth(i));
        relative.push_back(width < 0 ? 0 : width);
        total += relative.back();
    }
    std::vector<int> widths;
    if (relative.empty())
        return widths;
    const int64_t client = clientWidth < 0 ? 0 : clientWidth;
    // Three shown columns of 180 in 500 pixels: 180 * 500 / 540 gives 166 each, and 2 pixels stay
    // unused. Both factors fit in 31 bits, so the 64-bit product cannot overflow.
    for (const int64_t width : relative)
        widths.push_back(static_cast<int>(
            total > 0 ? width * client / total : client / static_cast<int64_t>(relative.size())));
    return widths;
}

int FieldComboIndexOfCode(uint32_t code)
{
    for (int i = 0; i < kComboNamed; ++i)
        if (kComboCodes[i] == code)
            return i;
    // Field 1 is entry 5 and field 45 is entry 49.
    if (code >= 1 && code <= kFieldCount)
        return static_cast<int>(code) + kComboNamed - 1;
    return -1;
}

uint32_t FieldCodeOfComboIndex(int index, uint32_t previous)
{
    if (index < 0 || index >= kComboNamed + static_cast<int>(kFieldCount))
        return previous;
    if (index < kComboNamed)
        return kComboCodes[index];
    return static_cast<uint32_t>(index - kComboNamed + 1);
}

RecordListLayout GetRecordListLayout(DBDocument& doc)
{
    return Slot(doc, true);
}

int SetRecordListLayout(DBDocument& doc, const RecordListLayout& layout)
{
    // Every column is overwritten, so the slot is requested without loading.
    Slot(doc, false) = layout;
    return doc.StoreSettingsSlot(kRecordListLayoutId);
}

} // namespace qx
