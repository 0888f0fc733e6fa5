// What a style prints where a reference-list entry begins, for ordering the list by it: a
// copy-editor alphabetizes entries as they read, so a style that prints initials sorts
// "King, M." before "King, M. L." (however the given names are spelled out in the records),
// and a work without an author sorts under what stands in its place, its title or the style's
// text for a missing author ("Anonymous").
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "foundation/styled_string.h"
#include "styles/format/name_format.h"

namespace qx {

class COutputStyleDoc;
class DBRecord;
struct SortKeyContext;

// How one author field of an entry prints its names and what stands in for it when empty.
struct EntryAuthorForm {
    NamePositionFormat first;
    NamePositionFormat others;
    int32_t emptyMode = kEmptyNothing;
    CStyledString emptyText;
};

// The author forms of a style's bibliography entry formats, read once per reference type and
// field. The style must outlive the object.
class EntryAuthorForms {
public:
    explicit EntryAuthorForms(const COutputStyleDoc& style) : m_style(style) {}
    // The form of author field `field` (1, 7, 16, 30) in the entry format of the record's
    // reference type, or of the default type when the style has none for it.
    const EntryAuthorForm& FormOf(const DBRecord& record, int field);

private:
    const COutputStyleDoc& m_style;
    std::map<std::pair<uint16_t, int>, EntryAuthorForm> m_forms;
};

// The author field with each person's name as the entry prints it, family name first: given
// names as initials where the position prints initials ("King, M. L."), in full elsewhere;
// corporate names ("=...") and suffixes kept, an et-al marker left out; one name a line.
CStyledString AuthorsAsPrinted(const CStyledString& field, const EntryAuthorForm& form);

// The sort part of the names of an author field as the entry prints them (as the record holds
// them without a form); empty for an empty field.
std::string PrintedAuthorSortPart(const CStyledString& names, const EntryAuthorForm* form,
                                  std::size_t room, const SortKeyContext& context);
// The sort part of author field `field` where the record's entry begins: its names as printed,
// or, when it is empty, what the entry puts in their place: the style's text for a missing
// author, else the title.
std::string EntryAuthorSortPart(const DBRecord& record, int field, const EntryAuthorForm* form,
                                std::size_t room, const SortKeyContext& context);

} // namespace qx
