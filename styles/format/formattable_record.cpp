/*
 * Gives a record without workform labels the built-in ones, field n reading table entry n - 1.
 */
#include "styles/format/formattable_record.h"

#include "database/fields/workform_definition.h"

namespace qx {

std::string_view FormattableRecord::GetFieldLabel(int field) const
{
    if (field < 1 || field > kWorkformFieldCount)
        return std::string_view();
    return BuiltInFieldNames[static_cast<size_t>(field - 1)];
}

} // namespace qx
