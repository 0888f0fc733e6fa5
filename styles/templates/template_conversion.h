// Conversion of templates between their display form (tokens written with the workform's
// field labels, shown in the style editor) and their stored form (four-byte tokens, kept in
// style files and read by the formatter).
//
// Only the field tokens change; every other byte of the text is kept. Tokens are replaced
// from the last to the first so that earlier positions stay valid.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "styles/templates/template_parser.h"
#include "styles/templates/template_token_table.h"

namespace qx {

// Replaces the characters [start, end) of the text being converted by `token`.
using TemplateTokenReplacer =
    std::function<void(std::size_t start, std::size_t end, const std::string& token)>;

// Calls `replace` for every field-token element of `list`, last first, with the token's
// characters p2..p3 and the table's text for its code. Other elements are left alone.
void ConvertTemplateTokens(const TemplateElementList& list, const TemplateTokenTable& table,
                           const TemplateTokenReplacer& replace);

// The same over a plain text.
void ConvertTemplateTokens(std::string& text, const TemplateElementList& list,
                           const TemplateTokenTable& table);

// Display form to stored form for a workform (citation number allowed for in-text templates).
std::string DisplayToStoredTemplate(const std::string& display,
                                    const TemplateTokenTable::FieldLabelSource& fieldLabel,
                                    bool inText);

// Stored form to display form for a workform.
std::string StoredToDisplayTemplate(const std::string& stored,
                                    const TemplateTokenTable::FieldLabelSource& fieldLabel,
                                    bool inText);

}  // namespace qx
