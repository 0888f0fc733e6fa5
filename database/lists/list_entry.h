// ListEntry: one entry of a term list or a journal list, three styled strings archived in this
// order, each in the styled-string form (styled_string_archive.h):
//
// | member | term list | journal list         |
// |--------|-----------|----------------------|
// | first  | the term  | the full title (key) |
// | second | its note  | the abbreviation     |
// | third  | empty     | the note             |
//
// Nothing else is stored with an entry. Loading checks every string's runs against its text
// (runs that do not cover the text exactly become one plain run), so a damaged list file never
// yields a string whose runs point past its text.
#pragma once

#include "foundation/styled_string.h"
#include "platform/object.h"

namespace qx {

class ListEntry : public CObject {
public:
    ListEntry() = default;
    ListEntry(const CStyledString& first, const CStyledString& second,
              const CStyledString& third = {})
        : first(first), second(second), third(third)
    {
    }
    ListEntry(const ListEntry&) = default;
    ListEntry& operator=(const ListEntry&) = default;

    // Empties the three strings (text and runs).
    void Empty();
    // The note as the lists show it: the second string of a term list, the third of a
    // journal list.
    const CStyledString& Note(bool journalList) const { return journalList ? third : second; }
    bool operator==(const ListEntry& other) const
    {
        return first == other.first && second == other.second && third == other.third;
    }

    void Serialize(CArchive& ar) override;

    CStyledString first;
    CStyledString second;
    CStyledString third;
};

} // namespace qx
