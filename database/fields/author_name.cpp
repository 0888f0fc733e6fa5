#include "database/fields/author_name.h"

#include <array>
#include <string_view>

#include "foundation/text/char_tables.h"
#include "foundation/text/text_spans.h"

namespace qx {
namespace {

// A name piece starts at one of these characters (NameStartChars: a few marks, then every
// letter and digit) and runs over them and "-" (NameBodyChars), so "Marie-Claire" stays whole
// while a hyphen never starts a piece.
struct NameChars {
    std::array<bool, 256> start{};
    std::array<bool, 256> body{};

    NameChars()
    {
        for (char c : std::string_view("#$%&'*+<>@"))
            start[static_cast<unsigned char>(c)] = true;
        for (int c = 1; c < 256; ++c)
            if (IsLetterOrDigitChar(static_cast<char>(c)))
                start[c] = true;
        body = start;
        body['-'] = true;
    }
};

const NameChars& Chars()
{
    static const NameChars chars;
    return chars;
}

bool IsStart(char c)
{
    return Chars().start[static_cast<unsigned char>(c)];
}
bool IsBody(char c)
{
    return Chars().body[static_cast<unsigned char>(c)];
}

constexpr std::string_view kEtAlMarker = "////";

} // namespace

void AuthorName::Parse(CStyledString item)
{
    const std::string& s = item.GetText();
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

    std::size_t length = s.size();
    const std::size_t equals = s.find('=', comma + 1);
    if (equals != std::string::npos) {
        suffix = item.Mid(static_cast<int>(equals + 1));
        length = equals;
    }

    std::size_t p = comma + 1;
    auto skipSeparators = [&] {
        while (p < length && !IsStart(s[p]))
            ++p;
    };
    auto takeRun = [&] {
        const std::size_t from = p;
        while (p < length && IsBody(s[p]))
            ++p;
        return item.Mid(static_cast<int>(from), static_cast<int>(p - from));
    };

    skipSeparators();
    firstName = takeRun();
    // "M.-C.": hyphenated initials join into one given name; "M.- C." does not.
    if (p + 2 < length && s[p] == '.' && s[p + 1] == '-' && s[p + 2] != ' ') {
        firstName.AppendText(".-");
        p += 2;
        firstName += takeRun();
    } else if (s[p - 1] == '-') {
        firstName.TrimRight("-");
    }
    if (p < length && s[p] == '.') {
        firstName.AppendText(".");
        ++p;
    }

    while (p < length) {
        skipSeparators();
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
        work = work.Left(work.GetLength() - static_cast<int>(kEtAlMarker.size()));
        etAl = true;
    }

    // The separator that ended an item stays in front of the rest and is skipped by the next
    // scan.
    const std::string_view text = work.GetText();
    std::size_t offset = 0;
    while (offset < text.size()) {
        const TextSpan span = FirstTokenSpan(text.substr(offset));
        if (span.begin == span.end)
            break;
        auto name = std::make_unique<AuthorName>();
        name->Parse(
            work.Mid(static_cast<int>(offset + span.begin), static_cast<int>(span.Length())));
        m_names.push_back(std::move(name));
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
    if (!m_names.empty() && m_names.back()->etAl)
        return kEtAlCount;
    return static_cast<int>(m_names.size());
}

bool AuthorList::IsEqual(const AuthorList& other) const
{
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
