/*
 * Holds the style editor's field-format commands in one fixed table, which callers can list,
 * search by id, or use to build a sheet's caption.
 */
#include "styles/editor/field_format_commands.h"

#include "database/fields/workform_list.h"
#include "foundation/messages/messages.h"

namespace qx {

namespace {

// Rows follow the menu, so the ids are not in ascending order. Id 33966, for example, edits field
// 7 as an Author format under caption 5121.
constexpr FieldFormatCommand kCommands[] = {
    {33963, "Authors (01)...", 1, FieldFormatKind::Author, 5120},
    {33966, "Authors (07)...", 7, FieldFormatKind::Author, 5121},
    {33964, "Authors (16)...", 16, FieldFormatKind::Author, 5122},
    {33965, "Authors (30)...", 30, FieldFormatKind::Author, 5123},
    {33980, "Titles (04)...", 4, FieldFormatKind::Title, 5314},
    {33981, "Titles (09)...", 9, FieldFormatKind::Title, 5315},
    {33978, "Titles (11)...", 11, FieldFormatKind::Title, 5316},
    {33979, "Titles (32)...", 32, FieldFormatKind::Title, 5317},
    {33975, "Journals (10)...", 10, FieldFormatKind::Journal, 5303},
    {33967, "Dates (12)...", 12, FieldFormatKind::Date, 5159},
    {33968, "Dates (20)...", 20, FieldFormatKind::Date, 5160},
    {33969, "Dates (21)...", 21, FieldFormatKind::Date, 5161},
    {33977, "Page Numbers (25)...", 25, FieldFormatKind::PageNumbers, 5305},
    {33976, "Keywords (45)...", 45, FieldFormatKind::Keywords, 5304},
};

} // namespace

std::span<const FieldFormatCommand> FieldFormatCommands()
{
    return kCommands;
}

std::string FieldFormatCaption(const FieldFormatCommand& command, uint16_t referenceType)
{
    // The type is passed as a signed 16-bit number, so 65535 reaches GetName as -1.
    return LoadResourceString(command.captionId) + " - " +
           TheWorkformList().GetName(static_cast<int16_t>(referenceType));
}

const FieldFormatCommand* FindFieldFormatCommand(unsigned id)
{
    // A plain scan, as the ids are unsorted. The pointer returned stays valid because the table is
    // static; an unknown id gives null.
    for (const FieldFormatCommand& command : kCommands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

} // namespace qx
