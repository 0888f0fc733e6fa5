/*
 * Appends fields of one record to another in two passes, first building and measuring every new
 * text, then storing them.
 */
#include "editing/previous_record.h"

#include <vector>

#include "database/record.h"
#include "editing/record_rows.h"

namespace qx {

std::string_view PreviousFieldSeparator(int field)
{
    switch (GetFieldKind(field)) {
    case FieldKind::Author:
        return "//";
    case FieldKind::Keywords:
        return "/ ";
    default:
        return {};
    }
}

bool AppendFromPreviousRecord(DBRecord& record, const DBRecord& previous, bool wholeRecord,
                              int field)
{
    std::vector<int> fields;
    if (wholeRecord) {
        // Field numbers start at 1, and the last one is included.
        for (int f = 1; f <= kRecordFieldCount; ++f)
            fields.push_back(f);
    } else {
        fields.push_back(field);
    }
    // Every field is checked before any changes, so a refusal leaves the record as it was.
    std::vector<std::pair<int, CStyledString>> results;
    for (int f : fields) {
        const CStyledString& addition = previous.GetField(f);
        if (addition.IsEmpty())
            continue;
        CStyledString text = record.GetField(f);
        // "Smith" and "Jones" in an author field give "Smith//Jones"; an empty field takes "Jones"
        // without a separator.
        if (!text.IsEmpty())
            text.AppendText(std::string(PreviousFieldSeparator(f)));
        text += addition;
        // The limit counts the separator as well.
        if (text.GetLength() > kMaxFieldLength)
            return false;
        results.emplace_back(f, std::move(text));
    }
    if (wholeRecord)
        record.SetWorkform(previous.GetWorkform());
    for (auto& [f, text] : results)
        record.SetField(f, text);
    // A whole-record append marks the record even if no text was added, because its workform was
    // set.
    if (wholeRecord || !results.empty())
        record.SetModifiedFlag(true);
    return true;
}

} // namespace qx
