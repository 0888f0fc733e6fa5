/*
 * Builds the editor's row labels and applies a newly chosen field set, which is stored before the
 * broadcast because the views read it back from the document while updating.
 */
#include "editing/workform_editing.h"

#include <cstdio>

#include "database/fields/workform_doc.h"

namespace qx {

std::string WorkformRowLabel(int field, std::string_view builtInName)
{
    char number[8];
    std::snprintf(number, sizeof number, "(%.2d) ", field);
    return number + std::string(builtInName) + ": ";
}

bool TakeWorkformFields(CWorkformDoc& doc, const FieldSet& chosen)
{
    if (chosen == doc.m_fieldSet)
        return false;
    doc.m_fieldSet = chosen;
    doc.SetModifiedFlag(true);
    doc.BroadcastUpdate(nullptr, 0, nullptr);
    return true;
}

} // namespace qx
