/*
 * Answers what the formatter asks about one record by passing the question on to the record itself
 * or to the list of workforms. Field numbers are checked against 1 to kRecordFieldCount first, and
 * one outside that range gets an empty text, a "not used" or an empty label.
 */
#include "styles/format/db_record_view.h"

namespace qx {

namespace {

const CStyledString& NoText()
{
    // Static because it is handed out by reference and must outlive the call.
    static const CStyledString empty;
    return empty;
}

int RecordRoleOf(TemplateCode role)
{
    switch (role) {
    case TemplateCode::Author:
        return kRoleAuthor;
    case TemplateCode::Title:
        return kRoleTitle;
    case TemplateCode::Date:
        return kRoleDate;
    case TemplateCode::AuthorOrTitle:
        return kRoleAuthorOrTitle;
    default:
        return 0;
    }
}

} // namespace

const CStyledString& DBRecordView::GetFieldText(int field) const
{
    if (field < 1 || field > kRecordFieldCount)
        return NoText();
    return m_record.GetField(field);
}

int DBRecordView::ResolveFieldRole(TemplateCode role) const
{
    const int code = RecordRoleOf(role);
    for (const RoleFieldLists& lists : RecordRoleFieldLists()) {
        if (lists.role != code)
            continue;
        for (int field : lists.resolveFields) {
            if (!m_record.GetField(field).IsEmpty())
                return field;
        }
        return lists.resolveFields.front();
    }
    // With no role list for the code, its own number is the answer.
    return static_cast<int>(role);
}

bool DBRecordView::IsFieldUsed(int field) const
{
    if (field < 1 || field > kRecordFieldCount)
        return false;
    return m_workforms.IsFieldUsed(m_record.GetWorkform(), field);
}

std::string_view DBRecordView::GetFieldLabel(int field) const
{
    if (field < 1 || field > kRecordFieldCount)
        return std::string_view();
    const char* label = m_workforms.GetFieldLabel(m_record.GetWorkform(), field);
    // A string_view must not be built from a null pointer, so a null label becomes an empty one.
    return label ? std::string_view(label) : std::string_view();
}

} // namespace qx
