// The term of a typed citation: a word of the author, title, journal or keyword fields, matched
// the way the database keys them, whatever the script.
//
// The word comes as typed (UTF-8). It is stored as the database stores text (stored_text.h):
// once as any text is stored, and once starting in each character set that holds it, as text
// typed into a field of that set would be; the distinct forms are its stored forms. A record
// matches when some stored form
//   - begins a term of the author, title, journal or keyword index (the first word of an author
//     "Dvořák, A.", a title, a journal or a keyword): compared by the level-1 weights of the
//     database's collation (term keys without accents or case), so "Dvorak", "DVOŘÁK" and
//     "Dvořák" find "Dvořák, Antonín" and "王" finds "王小明"; or
//   - begins a word of those fields as stored: its letters compared without case and accents
//     in Windows-1252 runs (as searches do) and byte for byte in runs of any other character
//     set, which must be the word's own at each such byte.
// The first needs a built-in sort language (System Specific and none keep no such keys). A
// word that holds no letter or digit, or a character that no character set holds, matches
// nothing: it cannot be in any stored key.
//
// The indexes answer both: the term indexes the records of the first (sure), the word index
// candidates of the second. Main thread only (the stored forms' keys are made on first use
// with the collation of the database searched).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/search/search_nodes.h"
#include "foundation/styled_string.h"

namespace qx {

class CLanguageSort;
class TermIndex;

// The distinct stored forms of a typed word; none when it cannot match (see above).
std::vector<CStyledString> StoredFormsOfTypedWord(std::string_view utf8);

class CitationTermSearchNode final : public SearchNode {
public:
    explicit CitationTermSearchNode(std::string_view utf8Word);

    bool Matches(const DBRecord& record, SearchSource& source) const override;
    // Its keys are made on the calling thread on first use.
    bool TestsOnWorkers() const override { return false; }
    void AddTestedFields(FieldSet& fields) const override;
    SearchAnswer Answer(SearchSource& source) const override;
    // [fields] word "TEXT" with the word as typed.
    void Print(std::string& out) const override;

private:
    struct Form {
        CStyledString stored;
        std::string folded;      // the stored bytes folded, as the word index looks them up
        std::string level1Key{}; // the term-key prefix; empty without one
    };
    // The forms with their term-key prefixes under the collation of `source`'s database.
    const std::vector<Form>& Forms(SearchSource& source) const;
    bool HoldsStoredWord(const CStyledString& field) const;
    bool BeginsTerm(const DBRecord& record, SearchSource& source) const;

    std::string m_word;
    mutable std::vector<Form> m_forms;
    mutable const CLanguageSort* m_keyedWith = nullptr;
    mutable bool m_formsMade = false;
};

} // namespace qx
