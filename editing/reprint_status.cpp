/*
 * Splits the reprint field into status and date and joins them again, cutting the styled string by
 * offsets found in its plain text so that the date's styling can survive.
 */
#include "editing/reprint_status.h"

#include <cstdio>

namespace qx {

ReprintStatus SplitReprintStatus(const CStyledString& field)
{
    const std::string& text = field.GetText();
    if (const auto comma = text.find(", "); comma != std::string::npos)
        return {field.Left(static_cast<int>(comma)), field.Mid(static_cast<int>(comma) + 2)};
    const auto paren = text.find(" (");
    if (paren != std::string::npos && !text.empty() && text.back() == ')') {
        const int start = static_cast<int>(paren) + 2;
        // For "In File (01/02/2020)" the bracket is found at 7, so the date starts at 9 and runs
        // 20 - 1 - 9 = 10 characters, without the closing bracket.
        return {field.Left(static_cast<int>(paren)),
                field.Mid(start, field.GetLength() - 1 - start)};
    }
    return {field, CStyledString()};
}

CStyledString JoinReprintStatus(const std::string& status, const CStyledString& date)
{
    CStyledString field(status);
    if (!date.IsEmpty()) {
        field.AppendText(" (");
        field += date;
        field.AppendText(")");
    }
    return field;
}

std::string FormatReprintDate(const std::tm& date)
{
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.tm_mon + 1, date.tm_mday,
                  date.tm_year + 1900);
    return text;
}

} // namespace qx
