// How Insert Term puts a chosen term into a record field: which remembered list and kind of
// terms each field starts from, and the separator kept around a term in fields that hold
// several (authors "//", keywords "/ ").
#pragma once

#include <string_view>

#include "foundation/styled_string.h"

namespace qx {

// Where a record window's Insert Term keeps its choices ("Edit Record Options").
inline constexpr const char* kRecordInsertTermSection = "Edit Record Options";

struct TermInsertRule {
    const char* listKey;        // the remembered choices are listKey + " Source" and + " Type"
    const char* defaultKind;    // the Terms box's item when nothing is remembered
    std::string_view separator; // empty: terms go in as they are
};

// Authors 1, 7, 16, 30: "AuthorList", "Authors", "//"; titles 4, 9, 11, 32: "TitleList",
// "Titles"; journal 10: "JournalList", "Journals"; keywords 45: "KeywordList", "Keywords",
// "/ "; any other field (the reprint date counts as field 12): "GenericList", "Authors".
TermInsertRule GetTermInsertRule(int field);

// The text that goes in for `term` in place of bytes [start, end) of `field`: the separator
// before it unless the term starts the field or the separator already stands before `start`,
// and after it unless the term ends the field or the separator already follows `end`.
CStyledString ComposeTermInsertion(const CStyledString& term, std::string_view separator,
                                   std::string_view field, int start, int end);

} // namespace qx
