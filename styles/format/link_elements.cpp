/*
 * Implements three field elements that depart from plain printing. An address is tested for a DOI
 * and, if it holds one, written by its own path; otherwise the base class prints it. A publisher
 * changes only the emptiness test, by comparing normalised names with the record's author.
 * Replaced texts go through the overridden value, which the emptiness test also asks, so a field
 * whose text the rules wipe out is skipped with its surrounding texts.
 */
#include "styles/format/link_elements.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "database/fields/author_name.h"
#include "foundation/text/char_tables.h"
#include "styles/format/formattable_record.h"

namespace qx {
namespace {

constexpr int kAddressField = 38;
constexpr std::string_view kDoiAddress = "https://doi.org/";

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (FoldLetter(text[i]) != FoldLetter(prefix[i]))
            return false;
    }
    return true;
}

// Letters and digits only, folded: what two spellings of one name share.
std::string NameKey(std::string_view text)
{
    // "Example-Press Ltd." and "EXAMPLE PRESS LTD" come out as the same key.
    std::string key;
    for (const char c : text) {
        if (IsLetterOrDigitChar(c))
            key += static_cast<char>(FoldLetter(c));
    }
    return key;
}

} // namespace

std::string DoiOf(const std::string& address)
{
    std::string_view rest = address;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    static constexpr std::array<std::string_view, 5> kPrefixes = {
        "https://doi.org/", "http://doi.org/", "https://dx.doi.org/", "http://dx.doi.org/", "doi:"};
    // The prefixes are tried in order and at most one is removed; a bare "10.1/x" passes through
    // unchanged.
    for (const std::string_view prefix : kPrefixes) {
        if (StartsWithNoCase(rest, prefix)) {
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    // A DOI is "10." and a registrant code of digits (and dots), then "/" and the suffix.
    if (!rest.starts_with("10."))
        return {};
    const size_t slash = rest.find('/');
    // In "10.1/x" the slash is at index 4, the smallest allowed: at 3 the registrant code would be
    // empty. A first slash at the very end leaves no suffix and is refused too.
    if (slash == std::string_view::npos || slash < 4 || slash + 1 >= rest.size())
        return {};
    for (size_t i = 3; i < slash; ++i) {
        if ((rest[i] < '0' || rest[i] > '9') && rest[i] != '.')
            return {};
    }
    // With a blank inside, the whole text is refused rather than cut at the blank.
    if (rest.find(' ') != std::string_view::npos)
        return {};
    return std::string(rest);
}

LinkElement::LinkElement(CStyledString leading, CStyledString trailing, const FormatRun& runFormat,
                         CStyledString doiPreceding)
    : FieldElement(kAddressField, std::move(leading), std::move(trailing), runFormat),
      m_doiPreceding(std::move(doiPreceding))
{
}

void LinkElement::Format(FormatterState& state, const FormattableRecord& record) const
{
    if (IsEmpty(record, state))
        return;
    const CStyledString value = SubstitutedText(state, record);
    const std::string doi = DoiOf(value.GetText());
    if (doi.empty()) {
        // The base class does the whole job here, flushing the openings and marking the entry
        // started included, so nothing may be written before this call.
        FieldElement::Format(state, record);
        return;
    }
    PunctuationComposer& composer = *state.output.composer;
    state.FlushPendingOpenings();
    if (m_doiPreceding.IsEmpty()) {
        WritePrefix(composer);
        composer.WriteFormatted(CStyledString(std::string(kDoiAddress) + doi), &m_runFormat);
    } else {
        composer.Write(m_doiPreceding);
        composer.WriteFormatted(CStyledString(doi), &m_runFormat);
    }
    WriteSuffix(composer);
    state.entry.atStart = false;
}

bool PublisherElement::IsEmpty(const FormattableRecord& record, const FormatterState& state) const
{
    if (FieldElement::IsEmpty(record, state))
        return true;
    AuthorList authors;
    authors.Parse(record.GetFieldText(record.ResolveFieldRole(TemplateCode::Author)));
    if (authors.Names().size() != 1)
        return false;
    const AuthorName& author = *authors.Names().front();
    // A person with a given name is never taken for the publisher; a corporate author or a lone
    // last name is compared.
    if (!author.corporate && !author.firstName.IsEmpty())
        return false;
    const std::string key = NameKey(author.lastName.GetText());
    // An empty key would match a publisher without letters or digits, so it counts as no match.
    return !key.empty() && key == NameKey(record.GetFieldText(m_field).GetText());
}

CStyledString ReplaceTexts(CStyledString text, const std::vector<ReplacedTextElement::Rule>& rules)
{
    const auto same = [](char a, char b) { return CharToUpper(a) == CharToUpper(b); };
    for (const auto& [find, put] : rules) {
        const std::string& pattern = find.GetText();
        // An empty pattern is found wherever the search starts, so the loop below would never
        // finish on a text with content.
        if (pattern.empty())
            continue;
        size_t at = 0;
        while (true) {
            // Fetched anew each round because the replacement changes the string the iterators
            // point into.
            const std::string& bytes = text.GetText();
            const auto found = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                           bytes.end(), pattern.begin(), pattern.end(), same);
            if (found == bytes.end())
                break;
            const auto start = static_cast<int>(found - bytes.begin());
            const std::string& replacement = put.GetText();
            text.ReplaceRange(start, start + static_cast<int>(pattern.size()), replacement.data(),
                              static_cast<int>(replacement.size()));
            // The search resumes behind the inserted text, so a rule "a" to "aa" turns "a" into
            // "aa" and stops. Later rules do see the inserted text.
            at = static_cast<size_t>(start) + replacement.size();
        }
    }
    return text;
}

ReplacedTextElement::ReplacedTextElement(uint8_t field, CStyledString leading,
                                         CStyledString trailing, const FormatRun& runFormat,
                                         std::vector<Rule> rules)
    : FieldElement(field, std::move(leading), std::move(trailing), runFormat),
      m_rules(std::move(rules))
{
}

bool ReplacedTextElement::IsEmpty(const FormattableRecord& record,
                                  const FormatterState& state) const
{
    return FieldElement::IsEmpty(record, state) || PrintedValue(state, record).IsEmpty();
}

CStyledString ReplacedTextElement::PrintedValue(const FormatterState& state,
                                                const FormattableRecord& record) const
{
    return ReplaceTexts(FieldElement::PrintedValue(state, record), m_rules);
}

} // namespace qx
