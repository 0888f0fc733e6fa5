// Parsing a template text into its elements.
//
// A template is literal text, field tokens (written as the token table in use says), the group
// marks « and », the field separator | and the escape \ (the next character is ordinary text).
// The parser cuts the text into elements whose positions delimit the texts around them:
//
//   kind             p1                  p2                   p3                   p4
//   field token      start of leading    first char of token  after the token      end of trailing
//   group start      position of «       after «              end of opening text  0
//   group end        start of closing    position of »        after »              0
//   field separator  position of |       after |              0                    0
//   literal text     start               end                  0                    0
//
// Ends are exclusive. Positions are byte offsets of the whole text, never truncated.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "styles/templates/template_codes.h"
#include "styles/templates/template_token_table.h"

namespace qx {

enum class TemplateElementKind : std::uint8_t {
    FieldToken = 0,
    GroupStart = 1,
    GroupEnd = 2,
    FieldSeparator = 3,
    LiteralText = 4,
};

struct TemplateElement {
    TemplateElementKind kind = TemplateElementKind::LiteralText;
    TemplateCode code = TemplateCode::RecordId; // field tokens only; RecordId (0) otherwise
    std::size_t p1 = 0;
    std::size_t p2 = 0;
    std::size_t p3 = 0;
    std::size_t p4 = 0;

    bool operator==(const TemplateElement&) const = default;
};

enum class TemplateParseError : int {
    None = 0,
    GroupEndWithoutStart = 1, // a » with no open group; the last such » is the position
    GroupNotClosed = 2,       // a « still open at the end; the position is the text length
};

// The elements of one parsed template, with the parse's error.
class TemplateElementList {
public:
    const std::vector<TemplateElement>& Elements() const { return m_elements; }
    std::size_t Size() const { return m_elements.size(); }
    const TemplateElement& operator[](std::size_t i) const { return m_elements[i]; }

    TemplateParseError Error() const { return m_error; }
    std::size_t ErrorPosition() const { return m_errorPosition; }

    // Deletes every element and clears the error.
    void Clear();

private:
    friend void ParseTemplate(const TemplateTokenTable&, const std::string&, TemplateElementList&);
    std::vector<TemplateElement> m_elements;
    TemplateParseError m_error = TemplateParseError::None;
    std::size_t m_errorPosition = 0;
};

// Appends the elements of `text` to `list` (expected empty) and sets its error. The table
// decides which form is read: a workform's display table reads the display form, the stored
// table the stored form. Never reads past the end of the text; shows no message.
void ParseTemplate(const TemplateTokenTable& table, const std::string& text,
                   TemplateElementList& list);

} // namespace qx
