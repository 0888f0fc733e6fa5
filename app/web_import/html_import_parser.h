// HtmlImportParser: shows a web page as styled text. A small HTML grammar: a document is a
// flat sequence of items (elements, text, character references, whitespace); a moded lexer
// (content, attribute, value, comment, script, unknown-attribute) feeds a parser that checks
// each element's attributes and performs the element's action: breaks, bold and italic,
// the fixed-pitch face of KBD, PRE and XMP, preformatted text, and the first TITLE collected as
// the page's title. A malformed element is skipped up to its ">"; an element cut off by the end
// of the page ends the parse, and what was written stays.
//
// The page is UTF-8 (the loader converts other charsets; invalid sequences read as U+FFFD).
// Output goes through a StyledOutputSink, each stretch of text in runs of the code pages that
// hold it (stored_text.h): 13 ends a paragraph. HR carries the horizontal rule (a line break,
// "-----", a line break).
//
// ReadPlainTextPage shows a text page: each line as it is, its line feed made a paragraph
// end, one more paragraph end after the last line.
#pragma once

#include <string>
#include <string_view>

namespace qx {

class StyledOutputSink;

inline constexpr const char* kFixedPitchFace = "Courier New";

// The page's default font (the record editor's "Font Name" and "Font Size").
struct PageFont {
    std::string face = "Times New Roman";
    int pointSize = 10;
};

// Renders `page` into `sink` (BeginOutput .. EndOutput); answers the first title (UTF-8, empty
// when the page has none). `replaced` (when given) gets the count of characters no code page
// holds, written as "?".
std::string RenderHtmlPage(std::string_view page, StyledOutputSink& sink, const PageFont& font,
                           int* replaced = nullptr);

// Writes a plain text page (UTF-8) into `sink` (BeginOutput .. EndOutput).
void ReadPlainTextPage(std::string_view page, StyledOutputSink& sink, const PageFont& font,
                       int* replaced = nullptr);

} // namespace qx
