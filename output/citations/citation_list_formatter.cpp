/*
 * Turns a flat list of citation entries into one styled text per citation. The style's default
 * template decides between numbers and author/date text; the base class then walks the list, hands
 * each citation to the chosen formatter and collects what was written from the shared text state.
 * Number formatting sorts a copy of the group's entries and folds consecutive ones into ranges,
 * leaving the caller's list in document order.
 */
#include "output/citations/citation_list_formatter.h"

#include <algorithm>
#include <memory>
#include <string>

#include "output/citations/text_citation_formatter.h"
#include "styles/output_style_doc.h"
#include "styles/templates/template_parser.h"

namespace qx {

namespace {

bool HasTexts(const CitationEntry& entry)
{
    // An entry with a text of its own has to be printed itself, so it can neither start nor join a
    // number range.
    return !entry.options.precedingText.IsEmpty() || !entry.options.followingText.IsEmpty();
}

CStyledString NumberText(int32_t number)
{
    return CStyledString(std::to_string(number));
}

// The entry and the entries grouped with it.
std::size_t GroupEnd(const CitationList& list, std::size_t start)
{
    // The flag of `start` itself is not looked at, so a group has at least one entry even when a
    // list opens with a flagged one.
    std::size_t end = start + 1;
    while (end < list.size() && list[end].groupedWithPrevious)
        ++end;
    return end;
}

} // namespace

CitationListFormatter::CitationListFormatter(COutputStyleDoc& style, const CitationLayout& layout)
    : m_style(style), m_layout(layout)
{
    const InTextCitationSettings& inText = style.Style().inTextSettings;
    m_delimiters.Set(inText.leftDelimiter, inText.rightDelimiter, inText.citationSeparator,
                     inText.rangeSeparator, inText.useNumberRanges != 0);
    m_text.state.output.alternateTextsOn = layout.bibliography.fieldOptions.alternateText != 0;
}

CitationListFormatter::~CitationListFormatter() = default;

void CitationListFormatter::FormatList(const CitationList& list, CStyledStringArray& result)
{
    result.SetSize(static_cast<int>(list.size()));
    for (std::size_t i = 0; i < list.size();) {
        std::size_t used = 1;
        // Grouping is read from the following entry: an entry whose successor is not flagged goes
        // to FormatSingle. The max guarantees that the loop advances even if a formatter answers
        // 0.
        if (i + 1 < list.size() && list[i + 1].groupedWithPrevious)
            used = std::max<std::size_t>(FormatGroup(list, i), 1);
        else
            FormatSingle(list[i]);
        // Stored at the first entry's index before `i` moves on; the slots of the other grouped
        // entries are not written. With entries 0, 1 and 2 where only 1 is flagged, texts land at
        // 0 and 2.
        result[static_cast<int>(i)] = m_text.TakeText();
        i += used;
    }
}

FormatRun CitationListFormatter::GetCitationRunFormat(ReferenceType type) const
{
    const auto known = m_runFormats.find(type);
    if (known != m_runFormats.end())
        return known->second;
    const ReferenceType asked = type;
    // The default format stands in only when the type has neither a first nor a subsequent
    // citation format.
    if (type != kDefaultReferenceType && !m_style.HasFirstCitationFormat(type) &&
        !m_style.HasSubsequentCitationFormat(type))
        type = kDefaultReferenceType;
    CitationFormat format;
    m_style.LoadFirstCitationFormat(type, format);
    FormatRun run;
    const FormatRunArray& runs = format.templateText.GetRuns();
    // A template without runs leaves the default-constructed format.
    if (!runs.IsEmpty())
        run.styleBits = runs[0].styleBits;
    // Cached under the type that was asked for, not the one it fell back to, so the next lookup
    // for that type hits directly.
    m_runFormats.emplace(asked, run);
    return run;
}

CStyledString BuildCitationNumbers(std::vector<CitationEntry> entries,
                                   const CitationDelimiters& delimiters)
{
    // Runs can only be found among neighbours, so sorting comes first. `entries` is a by-value
    // copy, and the sort does not disturb the caller.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CitationEntry& a, const CitationEntry& b) {
                         return a.citationNumber < b.citationNumber;
                     });
    const bool ranges = delimiters.UsesNumberRanges();
    CStyledString text;
    for (std::size_t d = 0; d < entries.size(); ++d) {
        const CitationEntry& entry = entries[d];
        if (d > 0)
            text += delimiters.GetCitationSeparator();
        text += entry.options.precedingText;
        text += NumberText(entry.citationNumber);
        text += entry.options.followingText;
        if (!ranges || HasTexts(entry))
            continue;
        // The entries right after d that continue its number one by one, without texts.
        std::size_t run = 0;
        while (d + run + 1 < entries.size()) {
            const CitationEntry& next = entries[d + run + 1];
            // The sum is done in 64 bits so that numbers near the int32_t maximum cannot overflow.
            // A repeated number ends the run: 2, 2, 3, 4 prints the first 2 alone and then the
            // range 2 to 4.
            if (HasTexts(next) ||
                static_cast<int64_t>(next.citationNumber) !=
                    static_cast<int64_t>(entry.citationNumber) + static_cast<int64_t>(run) + 1)
                break;
            ++run;
        }
        // `run` counts the entries after the first, so 5, 6 stays two separate numbers while 5, 6,
        // 7 becomes a range.
        if (run >= 2) {
            text += delimiters.GetRangeSeparator();
            text += NumberText(entries[d + run].citationNumber);
            // Skips the entries the range covers; the loop's own increment then moves past the
            // last of them. None of them has texts, so nothing is lost.
            d += run;
        }
    }
    return text;
}

std::size_t NumberedCitationFormatter::FormatGroup(const CitationList& list, std::size_t start)
{
    const std::size_t end = GroupEnd(list, start);
    const std::vector<CitationEntry> entries(list.begin() + static_cast<std::ptrdiff_t>(start),
                                             list.begin() + static_cast<std::ptrdiff_t>(end));
    // The numbers take the default type's format, as one group may cite records of different
    // types.
    const FormatRun format = GetCitationRunFormat(kDefaultReferenceType);
    PunctuationComposer& composer = m_text.Composer();
    composer.WriteFormatted(m_delimiters.GetLeftDelimiter(), nullptr);
    composer.WriteFormatted(BuildCitationNumbers(entries, m_delimiters), &format);
    composer.WriteFormatted(m_delimiters.GetRightDelimiter(), nullptr);
    return end - start;
}

void NumberedCitationFormatter::FormatSingle(const CitationEntry& entry)
{
    const FormatRun format = GetCitationRunFormat(kDefaultReferenceType);
    PunctuationComposer& composer = m_text.Composer();
    composer.WriteFormatted(m_delimiters.GetLeftDelimiter(), nullptr);
    // Builds the same text as a group of one would, without copying or sorting entries.
    composer.WriteFormatted(entry.options.precedingText + NumberText(entry.citationNumber) +
                                entry.options.followingText,
                            &format);
    composer.WriteFormatted(m_delimiters.GetRightDelimiter(), nullptr);
}

TemplateElementList ParseDefaultCitationTemplate(const COutputStyleDoc& style)
{
    CitationFormat format;
    style.LoadFirstCitationFormat(kDefaultReferenceType, format);
    TemplateTokenTable table;
    table.BuildStoredTable();
    TemplateElementList parsed;
    ParseTemplate(table, format.templateText.GetText(), parsed);
    return parsed;
}

bool IsNumberedCitationStyle(const COutputStyleDoc& style)
{
    const TemplateElementList parsed = ParseDefaultCitationTemplate(style);
    // all_of is true for an empty range, so without this test a style with an empty template would
    // count as numbered.
    if (parsed.Size() == 0)
        return false;
    // A single element of another kind or code is enough to make the style an author/date one.
    return std::all_of(parsed.Elements().begin(), parsed.Elements().end(),
                       [](const TemplateElement& e) {
                           return e.kind == TemplateElementKind::FieldToken &&
                                  e.code == TemplateCode::CitationNumber;
                       });
}

void FormatInTextCitations(const CitationList& list, const CitationLayout& layout,
                           COutputStyleDoc& style, CStyledStringArray& result,
                           CitationSortSettings sortSettings)
{
    std::unique_ptr<CitationListFormatter> formatter;
    if (IsNumberedCitationStyle(style))
        formatter = std::make_unique<NumberedCitationFormatter>(style, layout);
    else
        formatter = std::make_unique<TextCitationFormatter>(style, layout, std::move(sortSettings));
    formatter->BeginList();
    formatter->FormatList(list, result);
    formatter->EndList();
}

} // namespace qx
