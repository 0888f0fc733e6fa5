// An in-memory record for formatter tests.
#pragma once

#include <map>

#include "styles/format/formattable_record.h"

namespace qx::test {

class FakeFormattableRecord : public FormattableRecord {
public:
    FakeFormattableRecord(std::map<int, CStyledString> fields, CStyledString id = CStyledString())
        : m_fields(std::move(fields)), m_id(std::move(id))
    {
    }

    // A field that was not given reads as empty text. The result is a reference into this record,
    // which is why the empty text is a member and not a temporary; it is valid while the record
    // lives.
    const CStyledString& GetFieldText(int field) const override
    {
        const auto found = m_fields.find(field);
        return found == m_fields.end() ? m_empty : found->second;
    }
    const CStyledString& GetRecordIdText() const override { return m_id; }
    uint16_t GetWorkformId() const override { return 0; }
    // Roles other than the three named ones go to the author field 1, or to the title field 4 when
    // field 1 is empty.
    int ResolveFieldRole(TemplateCode role) const override
    {
        switch (role) {
        case TemplateCode::Author:
            return 1;
        case TemplateCode::Title:
            return 4;
        case TemplateCode::Date:
            return 12;
        default:
            return GetFieldText(1).IsEmpty() ? 4 : 1;
        }
    }

private:
    std::map<int, CStyledString> m_fields;
    CStyledString m_id;
    CStyledString m_empty;
};

} // namespace qx::test
