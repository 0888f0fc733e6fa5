/*
 * Decides which fields get a row in a record window, how the rows and the window are labelled, and
 * whether an edit fits its field. The functions keep no state: each answer follows from the
 * arguments and the built-in workform definition.
 */
#include "editing/record_rows.h"

#include <cstdio>

#include "database/fields/workform_definition.h"
#include "database/record.h"
#include "foundation/text/stored_text.h"

namespace qx {

FieldKind GetFieldKind(int field)
{
    switch (field) {
    case 1:
    case 7:
    case 16:
    case 30:
        return FieldKind::Author;
    case 4:
    case 9:
    case 11:
    case 32:
        return FieldKind::Title;
    case 10:
        return FieldKind::Journal;
    case 45:
        return FieldKind::Keywords;
    default:
        return FieldKind::Other;
    }
}

bool HasListButton(int field)
{
    return GetFieldKind(field) != FieldKind::Other;
}

std::vector<int> WantedFieldRows(const DBRecord& record, const WorkformDefinitionBase& workform,
                                 bool showEmptyFields)
{
    // A new record has little or no text yet, so it shows the workform's fields even when empty
    // ones are hidden.
    const bool allUsed = showEmptyFields || record.GetRecordNumber() == kNewRecordNumber;
    std::vector<int> rows;
    for (int f = 1; f <= kRecordFieldCount; ++f)
        if (!record.GetField(f).IsEmpty() || (allUsed && workform.IsFieldUsed(f)))
            rows.push_back(f);
    return rows;
}

std::string FieldRowLabel(std::string_view label, int field, bool showFieldNumbers)
{
    std::string text(label);
    if (showFieldNumbers) {
        char number[16];
        // The precision pads to two digits: field 7 gives " (07):".
        std::snprintf(number, sizeof number, " (%.2d):", field);
        return text + number;
    }
    return text + ":";
}

bool IsReprintMode(const WorkformDefinitionBase& workform)
{
    // The string_view makes this a comparison of label text rather than of pointers.
    return std::string_view(workform.GetFieldLabel(kReprintField)) ==
           DefaultWorkformDefinition().GetFieldLabel(kReprintField);
}

bool FitsFieldLimit(int fieldLength, int selectionLength, int insertLength)
{
    // The sum is widened so that it cannot overflow an int. In a full field of 32000, replacing 10
    // characters with 10 passes, and with 11 it gives 32001 and fails.
    return static_cast<long long>(fieldLength) - selectionLength + insertLength <= kMaxFieldLength;
}

std::string RecordWindowTitle(const DBRecord& record)
{
    std::string title = record.GetTitle();
    if (record.GetRecordNumber() >= 0 && !record.GetRecordIdText().empty())
        title += " #" + StyledToUtf8(record.GetRecordId());
    return title;
}

} // namespace qx
