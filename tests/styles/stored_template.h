// Templates for formatter tests, written in a shorthand and turned into their stored form.
#pragma once

#include <string>

#include "styles/templates/template_token_table.h"

namespace qx::test {

// Writes a template with field tokens as "{n}" (field n), "{A}" author, "{T}" title, "{N}"
// citation number, "{I}" record ID, "{250}" author or title, "{253}" date, in their stored form.
inline std::string StoredTemplate(const std::string& shorthand)
{
    std::string stored;
    for (size_t i = 0; i < shorthand.size(); ++i) {
        if (shorthand[i] != '{') {
            stored += shorthand[i];
            continue;
        }
        const size_t close = shorthand.find('}', i);
        const std::string name = shorthand.substr(i + 1, close - i - 1);
        TemplateCode code = name == "A"     ? TemplateCode::Author
                            : name == "T"   ? TemplateCode::Title
                            : name == "N"   ? TemplateCode::CitationNumber
                            : name == "I"   ? TemplateCode::RecordId
                            : name == "250" ? TemplateCode::AuthorOrTitle
                            : name == "253" ? TemplateCode::Date
                                            : FieldTemplateCode(std::stoi(name));
        stored += TemplateTokenTable::StoredToken(code);
        i = close;
    }
    return stored;
}

} // namespace qx::test
