// The page of the help book (help/*.html in the program's folder) that tells about a window:
// F1 shows it. A window is known by the resource id of its document template, and a database
// window (or a search window, which is one) by the help id of the tab in front.
//
// | window                                   | id        | page                       |
// |------------------------------------------|-----------|----------------------------|
// | database window: All Records, Marked     | 139, 140  | records.html               |
// | database window: Search, Terms           | 141, 142  | searching.html, terms.html |
// | database window: Groups, Duplicates      | 143, 144  | groups.html, duplicates.html |
// | Internet Search, PubMed Search           | 145, 146  | catalogue.html, pubmed.html |
// | record window                            | 131       | recordwindow.html          |
// | Import File window                       | 132       | import.html                |
// | journal and term lists                   | 133, 134  | lists.html                 |
// | output style                             | 135       | styles.html                |
// | workform                                 | 136       | workforms.html             |
#pragma once

#include <span>
#include <string>

namespace qx {

// The page of a database window's tab by its help id; empty for an id without one.
std::string HelpPageForHelpId(int helpId);
// The page of a window by its template's resource id; empty for one without one.
std::string HelpPageForTemplate(unsigned templateId);
// Every page of the book, for the contents and the tests.
std::span<const char* const> HelpBookPages();

} // namespace qx
