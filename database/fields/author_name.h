// Author fields (1, 7, 16, 30) hold any number of person or corporate names as one styled
// text. AuthorList cuts such a field into AuthorName objects, each split into last name, given
// names and suffix with the format runs of every piece kept, so that the formatter can reorder,
// abbreviate and punctuate names without losing italics.
//
// What users type:
//   - names are separated by "//", ";" or a line break;
//   - "Last, Given Names" (initials with periods); without a comma the whole item is the
//     last name;
//   - "=Name" is a corporate name, used exactly as typed after the "=";
//   - "Last, Given =suffix": the text after the "=" is a suffix, kept exactly as typed;
//   - a field ending in "////" means "and others" (et al.).
// No text is rejected: any field yields a list, possibly empty.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/styled_string.h"

namespace qx {

class AuthorName {
public:
    AuthorName() = default;

    // Fills the name from one list item. Called once on a fresh name (further given names
    // would otherwise be appended).
    void Parse(CStyledString item);

    CStyledString lastName;                // for a corporate name the whole name without its "="
    CStyledString firstName;               // the first given name or initial, "M.-C." joined
    std::vector<CStyledString> otherNames; // the second and later given names or initials
    CStyledString suffix;                  // after an "=" that follows the comma, as typed
    int32_t corporate = 0;                 // 1 when the item began with "="
    int32_t etAl = 0;                      // 1 only on the marker entry of a trailing "////"
};

class AuthorList {
public:
    // More authors than any limit: the answer of GetAuthorCount for a list ending in et al.
    static constexpr int kEtAlCount = 32000;

    // Appends the names of the field; callers start with an empty list.
    void Parse(const CStyledString& field);
    // The number of entries; kEtAlCount when the last entry is the et-al marker.
    int GetAuthorCount() const;
    // Same authors in the same order: corporate flags, last and given names with their texts
    // (byte for byte) and format runs. Suffixes and the et-al marker are not compared.
    bool IsEqual(const AuthorList& other) const;

    const std::vector<std::unique_ptr<AuthorName>>& Names() const { return m_names; }

private:
    std::vector<std::unique_ptr<AuthorName>> m_names;
};

} // namespace qx
