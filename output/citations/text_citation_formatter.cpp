/*
 * Writes in-text citations, a group of entries or a single one, between the style's delimiters. A
 * group drops its hidden entries, is sorted if the layout asks for it, and then passes each entry
 * through the same writing step as a single citation. The numbers already cited and the folder of
 * the loaded alternate texts carry over between calls, so citations must be formatted in document
 * order. Entries must already hold their citation numbers and disambiguation indices.
 */
#include "output/citations/text_citation_formatter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "database/fields/author_name.h"
#include "database/record.h"
#include "output/citations/cited_record.h"
#include "styles/format/alternate_text.h"
#include "styles/format/db_record_view.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {

enum CitationOrder : int32_t { kAsCited = 0, kByAuthorDate = 1, kByDate = 2, kByDateDown = 3 };

// The text without style, size or face of its own, so it takes the citation's format alone;
// each run keeps the code page its characters are stored in (and the symbol font its face).
CStyledString Plain(const CStyledString& text)
{
    CStyledString plain = text;
    FormatRunArray& runs = plain.Runs();
    for (int i = 0; i < runs.GetSize(); ++i) {
        // Refers to the element replaced below; the new run is built in full before the
        // assignment, so the old fields are read in time. Lengths are kept, so the runs still
        // cover the same text.
        const FormatRun& run = runs[i];
        runs[i] = FormatRun(0, 0, run.charSet == FormatRun::kSymbolCharset ? run.GetFaceName() : "",
                            run.length, run.charSet, run.sourceSet);
    }
    return plain;
}

ReferenceType TypeOf(const DBRecord& record)
{
    return static_cast<ReferenceType>(record.GetWorkform());
}

// The works of one author that follow each other in a citation share the author's name:
// "(Lee, 2015a, 2015b)". Only entries without texts of their own are joined.
bool SameAuthorsAs(const CitationEntry& entry, const DBRecord& record, const CitationEntry& before,
                   const DBRecord& recordBefore)
{
    // A hidden author counts too, because such an entry shows no name that a neighbour could
    // share.
    const auto hasTexts = [](const CitationEntry& e) {
        return !e.options.precedingText.IsEmpty() || !e.options.followingText.IsEmpty() ||
               e.options.hideAuthor;
    };
    if (hasTexts(entry) || hasTexts(before))
        return false;
    const auto authors = [](const DBRecord& r) {
        AuthorList list;
        list.Parse(
            DBRecordView(r).GetFieldText(DBRecordView(r).ResolveFieldRole(TemplateCode::Author)));
        return list;
    };
    const AuthorList a = authors(record);
    // Two works without authors must not count as the same author, or the second could lose what
    // stands in for its name.
    return !a.Names().empty() && a.IsEqual(authors(recordBefore));
}

} // namespace

TextCitationFormatter::TextCitationFormatter(COutputStyleDoc& style, const CitationLayout& layout,
                                             CitationSortSettings sortSettings)
    : CitationListFormatter(style, layout), m_keys(std::move(sortSettings))
{
}

void TextCitationFormatter::UseAlternateTextsOf(const CitationEntry& entry)
{
    if (!m_text.state.output.alternateTextsOn || entry.database == nullptr)
        return;
    const std::filesystem::path path = entry.database->GetDataFilePath();
    // Databases in one folder share a single load. The flag is needed because a bare file name has
    // an empty parent path, which would equal the initial m_alternateFolder.
    if (m_alternateLoaded && path.parent_path() == m_alternateFolder)
        return;
    LoadAlternateText(path, m_text.state.output.alternateTexts);
    m_alternateFolder = path.parent_path();
    m_alternateLoaded = true;
}

void TextCitationFormatter::WriteEntry(const CitationEntry& entry, const DBRecord& record,
                                       bool authorShown)
{
    // The insert succeeds only for a number's first appearance: numbers 1, 2, 1 give false, false,
    // true. Hidden entries do not get this far, so they never use up the first citation.
    const bool cited = !m_citedNumbers.insert(entry.citationNumber).second;
    UseAlternateTextsOf(entry);
    const FormatRun format = GetCitationRunFormat(TypeOf(record));
    PunctuationComposer& composer = m_text.Composer();
    composer.WriteFormatted(Plain(entry.options.precedingText), &format);
    m_text.FormatCitation(m_templates, &m_style, DBRecordView(record), cited,
                          entry.options.hideAuthor != 0 || authorShown, entry.citationNumber,
                          entry.authorNamesToShow, entry.disambiguationIndex);
    composer.WriteFormatted(Plain(entry.options.followingText), &format);
}

std::size_t TextCitationFormatter::FormatGroup(const CitationList& list, std::size_t start)
{
    // Only the flags after `start` are read. If the next two entries are grouped and the third is
    // not, `end` is start + 3 and the result is 3, hidden entries included.
    std::size_t end = start + 1;
    while (end < list.size() && list[end].groupedWithPrevious)
        ++end;

    // Sorting moves these pointers and keys, not the entries. It relies on m_records keeping
    // earlier records in place while later ones are loaded.
    struct Keyed {
        const CitationEntry* entry;
        const DBRecord* record;
        std::string key;
    };
    std::vector<Keyed> keyed;
    const int32_t order = m_layout.inText.citationOrder;
    for (std::size_t i = start; i < end; ++i) {
        if (list[i].options.hideAll)
            continue;
        Keyed item{&list[i], &m_records.Get(list[i]), {}};
        // The disambiguation index goes into the key so that works alike in author and date can
        // still be ordered by their letters.
        if (order == kByAuthorDate)
            item.key = m_keys.MakeAuthorDateKey(*item.record, list[i].disambiguationIndex);
        else if (order == kByDate || order == kByDateDown)
            item.key = m_keys.MakeDateKey(*item.record, list[i].disambiguationIndex);
        keyed.push_back(std::move(item));
    }
    if (order == kByDateDown) {
        // Comparing with > instead of reversing an ascending sort keeps entries with equal keys in
        // cited order.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
    } else if (order != kAsCited) {
        // An order code outside 0 to 3 also ends up here with empty keys, and the stable sort then
        // leaves the cited order unchanged.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    }
    // The length is still returned, so a caller that steps by the result gets past a wholly hidden
    // group.
    if (keyed.empty())
        return end - start;

    PunctuationComposer& composer = m_text.Composer();
    composer.WriteFormatted(m_delimiters.GetLeftDelimiter(), nullptr);
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        bool authorShown = false;
        if (k > 0) {
            const FormatRun format = GetCitationRunFormat(TypeOf(*keyed[k].record));
            // Compares neighbours after sorting, each with the one just before it, so three works
            // by Lee in a row print the name once and join the other two with commas.
            authorShown = SameAuthorsAs(*keyed[k].entry, *keyed[k].record, *keyed[k - 1].entry,
                                        *keyed[k - 1].record);
            composer.WriteFormatted(
                authorShown ? CStyledString(", ") : m_delimiters.GetCitationSeparator(), &format);
        }
        WriteEntry(*keyed[k].entry, *keyed[k].record, authorShown);
    }
    composer.WriteFormatted(m_delimiters.GetRightDelimiter(), nullptr);
    return end - start;
}

void TextCitationFormatter::FormatSingle(const CitationEntry& entry)
{
    if (entry.options.hideAll)
        return;
    // Fetched before the left delimiter is written, so a record that cannot be loaded leaves no
    // opened citation behind.
    const DBRecord& record = m_records.Get(entry);
    PunctuationComposer& composer = m_text.Composer();
    composer.WriteFormatted(m_delimiters.GetLeftDelimiter(), nullptr);
    WriteEntry(entry, record, false);
    composer.WriteFormatted(m_delimiters.GetRightDelimiter(), nullptr);
}

} // namespace qx
