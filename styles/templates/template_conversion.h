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

#include "foundation/styled_string.h"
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

// The same over a styled template: the runs follow the replacements, each new token taking
// the format of the run that held the old token's first character.
void ConvertTemplateTokens(CStyledString& text, const TemplateElementList& list,
                           const TemplateTokenTable& table);

// Display form to stored form for a workform (citation number allowed for in-text templates):
// parse with the workform's display table, write the stored tokens.
CStyledString DisplayToStoredTemplate(const CStyledString& display,
                                      const TemplateTokenTable::FieldLabelSource& fieldLabel,
                                      bool inText);

// Stored form to display form for a workform: parse with the stored table, write the
// workform's display tokens.
CStyledString StoredToDisplayTemplate(const CStyledString& stored,
                                      const TemplateTokenTable::FieldLabelSource& fieldLabel,
                                      bool inText);

// The two conversions over plain template text.
std::string DisplayToStoredTemplateText(const std::string& display,
                                        const TemplateTokenTable::FieldLabelSource& fieldLabel,
                                        bool inText);
std::string StoredToDisplayTemplateText(const std::string& stored,
                                        const TemplateTokenTable::FieldLabelSource& fieldLabel,
                                        bool inText);

} // namespace qx
