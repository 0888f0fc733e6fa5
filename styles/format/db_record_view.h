// DBRecordView: a database record as the formatter reads it. The record's roles resolve to the
// first non-empty field of the role (author 1, 7; title 4, 9, 10, 11; date 20, 21; author or
// title 1, 4, 7, 9, 10, 11), or to the role's first field when all are empty; which fields the
// record's workform uses comes from the workform list.
#pragma once

#include "database/fields/workform_list.h"
#include "database/record.h"
#include "styles/format/formattable_record.h"

namespace qx {

class DBRecordView : public FormattableRecord {
public:
    // Neither the record nor the list is owned; both must outlive the view.
    explicit DBRecordView(const DBRecord& record,
                          const WorkformListBase& workforms = TheWorkformList())
        : m_record(record), m_workforms(workforms)
    {
    }

    const CStyledString& GetFieldText(int field) const override;
    const CStyledString& GetRecordIdText() const override { return m_record.GetRecordId(); }
    uint16_t GetWorkformId() const override
    {
        return static_cast<uint16_t>(m_record.GetWorkform());
    }
    int ResolveFieldRole(TemplateCode role) const override;
    bool IsFieldUsed(int field) const override;
    std::string_view GetFieldLabel(int field) const override;

private:
    const DBRecord& m_record;
    const WorkformListBase& m_workforms;
};

} // namespace qx
