/*
 * Answers a client's questions about workforms from the application's current list. A request
 * finds its definition through ById, where an unknown id falls back to the default, or through
 * AtPosition, where a bad position raises an error. Field numbers pass CheckedField before a label
 * or a usage is read, and whole definitions leave as variants through Image.
 */
#include "app/automation/workform_server.h"

#include "database/fields/workform_list.h"
#include "exchange/import/application_services.h"
#include "exchange/import/automation_errors.h"
#include "foundation/messages/messages.h"
#include "resources/strings_import.h"

namespace qx {

namespace {

// Both ends of the range pass; 0 and -1 throw, with the refused number in the message.
int CheckedField(int16_t field)
{
    if (field < 1 || field > kWorkformFieldCount)
        throw InvalidArgumentError(
            LoadMessageText(IDS_NO_SUCH_FIELD, {TextArg(std::to_string(field))}));
    return field;
}

// Serialize is not const, but storing only reads the definition.
VariantBlob Image(const WorkformDefinition& definition)
{
    return ObjectToVariant(const_cast<WorkformDefinition&>(definition));
}

} // namespace

const WorkformDefinition& IWorkformServerDispatch::ById(int16_t id)
{
    // FindById answers "<Default>" for an id no workform has.
    return *m_services.GetWorkforms().FindById(id);
}

const WorkformDefinition& IWorkformServerDispatch::AtPosition(int16_t n)
{
    const WorkformList& list = m_services.GetWorkforms();
    // With three workforms, 0 to 2 pass while 3 and -1 throw; an empty list refuses every
    // position.
    if (n < 0 || n >= list.GetCount())
        throw InvalidArgumentError(
            LoadMessageText(IDS_NO_WORKFORM_AT, {TextArg(std::to_string(n))}));
    return *list.GetAt(n);
}

bool IWorkformServerDispatch::WorkformExists(int16_t id)
{
    return m_services.GetWorkforms().Exists(id);
}

std::string IWorkformServerDispatch::GetWorkformTitle(int16_t id)
{
    return ById(id).GetName();
}

std::string IWorkformServerDispatch::GetWorkformFieldName(int16_t id, int16_t field)
{
    // Checked before the lookup, so a bad field throws even when the id is unknown.
    const int n = CheckedField(field);
    return ById(id).GetFieldLabel(n);
}

int16_t IWorkformServerDispatch::GetWorkformCount()
{
    return static_cast<int16_t>(m_services.GetWorkforms().GetCount());
}

int16_t IWorkformServerDispatch::GetNthWorkformID(int16_t n)
{
    return AtPosition(n).GetId();
}

std::string IWorkformServerDispatch::GetNthWorkformTitle(int16_t n)
{
    return AtPosition(n).GetName();
}

std::string IWorkformServerDispatch::GetNthWorkformFieldName(int16_t n, int16_t field)
{
    const int f = CheckedField(field);
    return AtPosition(n).GetFieldLabel(f);
}

bool IWorkformServerDispatch::FieldInWorkform(int16_t id, int16_t field)
{
    const int n = CheckedField(field);
    // An id no workform has is answered for the default definition; WorkformExists tells the two
    // cases apart.
    return ById(id).IsFieldUsed(n);
}

VariantBlob IWorkformServerDispatch::GetDefaultWorkform()
{
    return Image(*m_services.GetWorkforms().GetDefaultDefinition());
}

VariantBlob IWorkformServerDispatch::GetWorkform(int16_t id)
{
    return Image(ById(id));
}

VariantBlob IWorkformServerDispatch::GetNthWorkform(int16_t n)
{
    return Image(AtPosition(n));
}

} // namespace qx
