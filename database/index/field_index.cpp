/*
 * Feeds the texts of a fixed list of record fields to the AddFieldText and RemoveFieldText of a
 * derived index. Removal is handed field text, not stored keys, so it needs the record as it was
 * indexed. An update that leaves the listed fields equal touches no keys.
 */
#include "database/index/field_index.h"

#include "database/record.h"

namespace qx {

FieldIndex::FieldIndex(std::initializer_list<uint8_t> fields)
{
    for (uint8_t field : fields) {
        if (field >= 1 && field <= kRecordFieldCount)
            m_fields.push_back(field);
    }
}

void FieldIndex::AddRecord(const DBRecord& record)
{
    for (uint8_t field : m_fields) {
        const CStyledString& text = record.GetField(field);
        if (!text.IsEmpty())
            AddFieldText(record.GetRecordNumber(), text);
    }
}

bool FieldIndex::ListedFieldsEqual(const DBRecord& a, const DBRecord& b) const
{
    for (uint8_t field : m_fields) {
        if (!(a.GetField(field) == b.GetField(field)))
            return false;
    }
    return true;
}

void FieldIndex::UpdateRecord(const DBRecord& oldRecord, const DBRecord& newRecord)
{
    if (ListedFieldsEqual(oldRecord, newRecord))
        return;
    const int32_t number = newRecord.GetRecordNumber();
    // Removals come first: neither hook is told the field, so a text moved from field 1 to field 7
    // could lose its new key if that were added before the old one is removed. Empty old fields
    // are passed as well.
    for (uint8_t field : m_fields)
        RemoveFieldText(number, oldRecord.GetField(field));
    for (uint8_t field : m_fields) {
        const CStyledString& text = newRecord.GetField(field);
        if (!text.IsEmpty())
            AddFieldText(number, text);
    }
}

void FieldIndex::RemoveRecord(const DBRecord& record)
{
    for (uint8_t field : m_fields) {
        const CStyledString& text = record.GetField(field);
        if (!text.IsEmpty())
            RemoveFieldText(record.GetRecordNumber(), text);
    }
}

} // namespace qx
