// Name formatting: the elements that print the author fields (1, 7, 16, 30) of bibliography
// entries (NamesElement) and in-text citations (CitationNamesElement).
//
// The field is read into an AuthorList; each name is printed in the order, initials and capitals
// of its position (first author or the others), the names are joined by the separators, and a
// long list is cut to its first names followed by the abbreviation text. An empty field can
// print nothing, the record's corresponding title, or a fixed text. In bibliographies a list
// equal to the one that opened the previous entry can print again, be replaced by a text, or be
// left out.
#pragma once

#include <cstdint>
#include <memory>

#include "database/fields/author_name.h"
#include "styles/format/format_elements.h"
#include "styles/records/field_formats.h"

namespace qx {

// Codes of the Names page.
enum NameOrder : int32_t { kGivenFirst = 0, kLastCommaGiven = 1, kLastGiven = 2, kLastOnly = 3 };
enum NameInitials : int32_t {
    kInitialsNone = 0,   // "First Middle"
    kInitialsMiddle = 1, // "First M."
    kInitialsSpaced = 2, // "F. M. "
    kInitialsDotted = 3, // "F.M."
    kInitialsBlank = 4,  // "F M"
    kInitialsBare = 5,   // "FM"
};
enum NameUpperCase : int32_t { kUpperNone = 0, kUpperLastName = 1, kUpperWholeName = 2 };
enum RepeatedAuthorMode : int32_t { kRepeatPrint = 0, kRepeatReplace = 1, kRepeatSuppress = 2 };
enum EmptyAuthorMode : int32_t { kEmptyNothing = 0, kEmptyMoveTitle = 1, kEmptyText = 2 };

// How the names of one position in the list print.
struct NamePositionFormat {
    int32_t order = kLastCommaGiven;
    int32_t initials = kInitialsNone;
    int32_t upperCase = kUpperNone;
};

// The initials of a given name, each letter in the format of the character it came from:
// "Wm." gives "Wm", "Karl-Otto" "K.-O" (with `periodsInside`) or "K-O", "" nothing.
CStyledString MakeInitials(const CStyledString& name, bool periodsInside);

// One person's name in the position's order, initials and capitals, its suffix right after
// it. Corporate names and the et-al marker are not persons; callers print those themselves.
CStyledString FormatPersonName(const AuthorName& name, const NamePositionFormat& format);
// The same, appended to `out`.
void AppendPersonName(CStyledString& out, const AuthorName& name, const NamePositionFormat& format);

// The options of an author field's format, in the element's terms. Elements made from one
// format share one copy.
struct NameListOptions {
    NameListOptions() = default;
    explicit NameListOptions(const AuthorFormatSheet& sheet);
    explicit NameListOptions(const CitationAuthorFormatSheet& sheet);

    int32_t listAll = 1; // the sheet's abbreviate option off
    int32_t threshold = 4;
    int32_t listFirst = 1;
    CStyledString abbreviation;
    int32_t lastNameAfterText = 0; // a cut list ends with its last name after the text
    CStyledString singlePreceding;
    CStyledString singleFollowing;
    CStyledString multiplePreceding;
    CStyledString multipleFollowing;
    CStyledString twoAuthorSeparator;
    CStyledString separator;
    CStyledString lastSeparator;
    NamePositionFormat first;
    NamePositionFormat others;
    int32_t repeatedMode = kRepeatPrint; // never set for citations
    CStyledString repeatedText;
    int32_t emptyMode = kEmptyNothing;
    CStyledString emptyText;

private:
    void SetCommon(const AuthorAbbreviation& abbreviation,
                   const EmptyAuthorSubstitution& emptyAuthor,
                   const AuthorSeparatorsPage& separators, const AuthorNamesPage& names,
                   const AuthorTextPage& text);
};

class NamesElement : public FieldElement {
public:
    NamesElement(uint8_t field, CStyledString leading, CStyledString trailing,
                 const FormatRun& runFormat);

    FormatElementKind GetKind() const override { return FormatElementKind::kNames; }
    void SetOptions(const AuthorFormatSheet& sheet);
    // Options made once for many elements; never null.
    void SetOptions(std::shared_ptr<const NameListOptions> options)
    {
        m_options = std::move(options);
    }

    // Skipped, texts included, when the field is empty and nothing stands in for it, or when the
    // list repeats the previous entry's and repeated lists are suppressed.
    bool IsEmpty(const FormattableRecord& record, const FormatterState& state) const override;
    void Format(FormatterState& state, const FormattableRecord& record) const override;

    // Appends the names of the list to `out`: all of them when `listAll` is set, else the first
    // `limit` followed by the abbreviation text.
    void FormatAuthorList(CStyledString& out, const AuthorList& list, bool listAll, int32_t limit,
                          const CStyledString& separator, const CStyledString& abbreviation) const;

protected:
    // The field text through the alternate texts, or, for an empty field (`substituted`), what
    // stands in for it: nothing, the corresponding title or the empty-author text.
    CStyledString ValueToPrint(FormatterState& state, const FormattableRecord& record,
                               bool& substituted) const;
    // Prints a value that stands in for the names with the element's texts around it.
    void WriteSubstitute(FormatterState& state, const CStyledString& value) const;
    // Prints the list of n authors (n as the caller counts them) with the limit.
    void WriteNames(FormatterState& state, const AuthorList& list, int32_t n, int32_t limit) const;
    bool EmptyFieldIsSkipped(const FormattableRecord& record) const;

    const NameListOptions& Options() const { return *m_options; }

    std::shared_ptr<const NameListOptions> m_options;
};

// The citation form: no repeated-author rule, the list-first count alone limits the list, an
// et-al marker counts as one name, and nothing prints while the citation hides its author.
class CitationNamesElement : public NamesElement {
public:
    using NamesElement::NamesElement;

    FormatElementKind GetKind() const override { return FormatElementKind::kCitationNames; }
    void SetCitationOptions(const CitationAuthorFormatSheet& sheet);

    bool IsEmpty(const FormattableRecord& record, const FormatterState& state) const override;
    void Format(FormatterState& state, const FormattableRecord& record) const override;
};

} // namespace qx
