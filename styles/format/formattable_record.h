// FormattableRecord: what the formatter reads of a record. The record class implements it; tests
// and previews can format from any source that does.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/styled_string.h"
#include "styles/templates/template_codes.h"

namespace qx {

class FormattableRecord {
public:
    virtual ~FormattableRecord() = default;
    // The text of field 1..45 (empty for any other number).
    virtual const CStyledString& GetFieldText(int field) const = 0;
    virtual const CStyledString& GetRecordIdText() const = 0;
    // The reference type: the record's workform id.
    virtual uint16_t GetWorkformId() const = 0;
    // The field a role code (author, title, date, author or title) prints for this record.
    virtual int ResolveFieldRole(TemplateCode role) const = 0;
    // Whether the record's workform uses field 1..45 (its label is not "---").
    virtual bool IsFieldUsed(int field) const { return field >= 1 && field <= 45; }
    // The label of field 1..45 in the record's workform; the built-in name unless the
    // workform renames the field.
    virtual std::string_view GetFieldLabel(int field) const;
};

} // namespace qx
