// How stored runs live in the styled-text control's buffer (wxRichTextCtrl).
//
// Every text fragment carries all of its character attributes explicitly (face, size, weight,
// slant, underline, superscript and subscript), plus its stored character set and source set
// in the attribute's character-style name ("qx:<set>:<source>"), which the buffer keeps
// through typing, undo and copy and paste between controls. A paragraph end of the stored
// text (13) separates paragraphs and reads back in the format of the character before it (an
// empty paragraph's in the paragraph's own attributes). A line break (10) is the buffer's
// line-break character. Faces and sizes a run leaves to the
// default are written with the given defaults and read back as default when they equal them.
#pragma once

#include <wx/richtext/richtextbuffer.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/styled_string.h"

namespace qx {

struct PaigeDefaults {
    std::string face;
    int pointSize = 0;
};

// The buffer attributes of a run (all character attributes set).
wxRichTextAttr CharAttrFromRun(const FormatRun& run, const PaigeDefaults& defaults);
// The run format of buffer attributes (length 0): faces made plain, default face and size
// left empty.
FormatRun RunFromCharAttr(const wxRichTextAttr& attr, const PaigeDefaults& defaults);
// The control's style bits (1, 2, 4, 0x1000, 0x2000) of buffer attributes.
std::uint32_t EngineBitsOfAttr(const wxRichTextAttr& attr);
// Attributes that set the style bits under `mask` to `values`, and nothing else.
wxRichTextAttr AttrForEngineBits(std::uint32_t values, std::uint32_t mask);

void SetCharsetTag(wxRichTextAttr& attr, std::uint8_t charSet, std::uint8_t sourceSet);
// The stored set and source set of attributes (0, 0 when they carry none).
void GetCharsetTag(const wxRichTextAttr& attr, std::uint8_t& charSet, std::uint8_t& sourceSet);

// One stretch of characters with its attributes, in the stored text's terms: 13 ends a
// paragraph, 10 is a line break.
struct PaigePiece {
    std::u32string text;
    wxRichTextAttr attr;
};

// Calls `visit` for the pieces of positions [start, end) of the box in order; a paragraph end
// is a piece of its own (U+000D). Objects other than text
// count as U+FFFC.
void ForEachPiece(const wxRichTextParagraphLayoutBox& box, long start, long end,
                  const std::function<void(std::u32string_view, const wxRichTextAttr&)>& visit);

// The pieces of a styled string, every run in its own attributes.
std::vector<PaigePiece> PiecesFromStyledString(const CStyledString& string,
                                               const PaigeDefaults& defaults);
// The stored form of pieces.
CStyledString StyledStringFromPieces(const std::vector<PaigePiece>& pieces,
                                     const PaigeDefaults& defaults);

// Appends paragraphs holding the pieces to an empty box; the last paragraph is left open
// (partial), so inserting the box joins it to the text after the insertion point.
void BuildParagraphs(wxRichTextParagraphLayoutBox& box, const std::vector<PaigePiece>& pieces,
                     const wxRichTextAttr& emptyAttr);

} // namespace qx
