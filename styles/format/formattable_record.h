// FormattableRecord: what the formatter reads of a record. DBRecordView (db_record_view.h)
// implements it over a database record and the workform list; tests and previews can format
// from any other source that does.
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
    // The field number (1..45) a role code prints for this record; the role codes are
    // Author, Title, Date and AuthorOrTitle (template_codes.h).
    virtual int ResolveFieldRole(TemplateCode role) const = 0;
    // Whether the record's workform uses field 1..45 (its label is not "---"). By default
    // every field 1..45 is used.
    virtual bool IsFieldUsed(int field) const { return field >= 1 && field <= 45; }
    // The label of field 1..45 in the record's workform, empty for any other number. By
    // default the built-in field name; a source that knows the workform answers its label.
    virtual std::string_view GetFieldLabel(int field) const;
};

} // namespace qx
