/*
 * Cuts the text of an author field into names, and each name into its parts. AuthorList takes off
 * a trailing et-al mark, then finds one item after another and lets a fresh AuthorName parse each.
 * AuthorName settles corporate names and items without a comma at once; for the others it walks
 * the given names by byte position, using tables that tell where a piece may start and how far it
 * runs.
 */
#include "database/fields/author_name.h"

#include <string_view>
#include <vector>

#include "foundation/text/stored_letters.h"
#include "foundation/text/text_spans.h"

namespace qx {
namespace {

// A name piece starts at a letter or digit of any script, or at one of a few marks, and runs
// over them and "-", so "Marie-Claire" stays whole while a hyphen never starts a piece. Every
// byte of a character takes the character's class, so a scan never stops inside one.
struct NameByteClasses {
    // Both tables hold one entry per byte, so positions in the plain text index them directly. For
    // "O-K", `start` is true, false, true and `body` is true throughout.
    std::vector<bool> start;
    std::vector<bool> body;

    explicit NameByteClasses(const CStyledString& item)
    {
        const std::string& s = item.GetText();
        start.assign(s.size(), false);
        body.assign(s.size(), false);
        std::size_t pos = 0;
        for (const StoredChar& c : ReadStoredChars(item)) {
            const bool mark = c.length == 1 && kStartMarks.find(s[pos]) != std::string_view::npos;
            for (std::size_t i = 0; i < c.length && pos + i < s.size(); ++i) {
                start[pos + i] = c.letterOrDigit || mark;
                body[pos + i] = start[pos + i] || (c.length == 1 && s[pos] == '-');
            }
            pos += c.length;
        }
    }

    // Compared with single-byte characters only, so a multibyte mark added here would never match.
    // Adding "-" would let a hyphen start a piece.
    static constexpr std::string_view kStartMarks = "#$%&'*+<>@";
};

constexpr std::string_view kEtAlMarker = "////";

} // namespace

void AuthorName::Parse(CStyledString item)
{
    const std::string& s = item.GetText();
    // Tested before the comma, so "=Smith, Jones" stays whole as the last name "Smith, Jones".
    if (!s.empty() && s[0] == '=') {
        lastName = item.Mid(1);
        corporate = 1;
        return;
    }
    corporate = 0;
    const std::size_t comma = s.find(',');
    if (comma == std::string::npos) {
        lastName = item;
        return;
    }
    lastName = item.Left(static_cast<int>(comma));

    // End of the given names. In "Smith, J. =Jr." it drops from 14 to 10, the position of the "=",
    // so the scans below never enter the suffix.
    std::size_t length = s.size();
    const std::size_t equals = s.find('=', comma + 1);
    if (equals != std::string::npos) {
        suffix = item.Mid(static_cast<int>(equals + 1));
        length = equals;
    }

    const NameByteClasses classes(item);
    std::size_t p = comma + 1;
    auto skipSeparators = [&] {
        while (p < length && !classes.start[p])
            ++p;
    };
    auto takeRun = [&] {
        const std::size_t from = p;
        while (p < length && classes.body[p])
            ++p;
        return item.Mid(static_cast<int>(from), static_cast<int>(p - from));
    };

    skipSeparators();
    firstName = takeRun();
    // "M.-C.": hyphenated initials join into one given name; "M.- C." does not.
    if (p + 2 < length && s[p] == '.' && s[p + 1] == '-' && s[p + 2] != ' ') {
        // Here p is on the period. For "M.-C." the first run was "M"; ".-" is added, p moves on to
        // the "C" and its run makes "M.-C". The last period is added further down.
        firstName.AppendText(".-");
        p += 2;
        firstName += takeRun();
    } else if (s[p - 1] == '-') {
        // A run can end in a hyphen: "Anne- Marie" gives "Anne" and then "Marie". Since p is at
        // least comma + 1, s[p - 1] exists even when no given name follows.
        firstName.TrimRight("-");
    }
    if (p < length && s[p] == '.') {
        firstName.AppendText(".");
        ++p;
    }

    // Pieces need no space between them: "J.R.R." leaves "J." as the first name and adds "R."
    // twice here. After the skip, p is on a start byte, which is also a body byte, so each piece
    // moves p forward.
    while (p < length) {
        skipSeparators();
        // Separators at the end, such as the space before a suffix, must not add an empty name.
        if (p >= length)
            break;
        CStyledString piece = takeRun();
        if (s[p - 1] == '-')
            piece.TrimRight("-");
        if (p < length && s[p] == '.') {
            piece.AppendText(".");
            ++p;
        }
        otherNames.push_back(std::move(piece));
    }
}

void AuthorList::Parse(const CStyledString& field)
{
    CStyledString work = field;
    bool etAl = false;
    if (work.GetText().size() >= kEtAlMarker.size() &&
        std::string_view(work.GetText()).substr(work.GetText().size() - kEtAlMarker.size()) ==
            kEtAlMarker) {
        // Removed before the split, because "//" also separates names and the mark would be lost
        // as separators. A field of just "////" gives a list with the marker alone.
        work = work.Left(work.GetLength() - static_cast<int>(kEtAlMarker.size()));
        etAl = true;
    }

    // The separator that ended an item stays in front of the rest and is skipped by the next
    // scan.
    const std::string_view text = work.GetText();
    // `text` looks into the buffer of `work`, so `work` must stay unchanged until the loop is
    // done.
    std::size_t offset = 0;
    while (offset < text.size()) {
        const TextSpan span = FirstTokenSpan(text.substr(offset));
        if (span.begin == span.end)
            break;
        auto name = std::make_unique<AuthorName>();
        name->Parse(
            work.Mid(static_cast<int>(offset + span.begin), static_cast<int>(span.Length())));
        m_names.push_back(std::move(name));
        // The span counts from `offset`, not from the start of the text. In "A, B//C, D" the first
        // item ends at 4; the next span is 2 to 6, which cuts at 6 and moves `offset` to 10.
        offset += span.end;
    }
    if (etAl) {
        auto marker = std::make_unique<AuthorName>();
        marker->etAl = 1;
        m_names.push_back(std::move(marker));
    }
}

int AuthorList::GetAuthorCount() const
{
    // Parse adds the marker last, so looking at the last entry is enough. Two names and the marker
    // answer 32000, not 3.
    if (!m_names.empty() && m_names.back()->etAl)
        return kEtAlCount;
    return static_cast<int>(m_names.size());
}

bool AuthorList::IsEqual(const AuthorList& other) const
{
    // The marker is an entry too, so the same names with and without a trailing "////" already
    // differ in count.
    if (m_names.size() != other.m_names.size())
        return false;
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const AuthorName& a = *m_names[i];
        const AuthorName& b = *other.m_names[i];
        if (a.corporate != b.corporate || a.otherNames != b.otherNames ||
            !(a.lastName == b.lastName) || !(a.firstName == b.firstName))
            return false;
    }
    return true;
}

} // namespace qx
