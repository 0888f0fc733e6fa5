/*
 * Formats each cited record once into a temporary file, then copies the resulting numbers back to
 * the citation entries. The outer function opens the style and journal list; the inner one picks
 * an output writer, applies the layout and runs one of two passes, by first citation or through a
 * sort tree. Both passes drive the same kind of run object and fill a map keyed by database and
 * record number. Entries are updated from that map only after the pass has succeeded, and the
 * in-text citations come last because they read those values.
 */
#include "output/citations/reference_list_writer.h"

#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "database/record.h"
#include "foundation/files/file_services.h"
#include "output/centred_title.h"
#include "output/citations/citation_list_formatter.h"
#include "output/citations/citation_record_map.h"
#include "output/citations/cited_record.h"
#include "output/citations/reference_list_names.h"
#include "output/citations/reference_list_sort.h"
#include "output/composer_sink_adapter.h"
#include "output/html_output_writer.h"
#include "output/rtf_output_writer.h"
#include "output/text_output_writer.h"
#include "platform/exceptions.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {

std::unique_ptr<FileOutputWriter> MakeWriter(int32_t kind)
{
    switch (kind) {
    case kReferenceListRtf:
        return std::make_unique<RtfOutputWriter>(RtfOutputWriter::Variant::kStandard);
    case kReferenceListRtfWordPerfect:
        return std::make_unique<RtfOutputWriter>(RtfOutputWriter::Variant::kWordPerfect6);
    case kReferenceListHtml:
        return std::make_unique<HtmlOutputWriter>();
    case kReferenceListText:
        return std::make_unique<TextOutputWriter>();
    default:
        CNotSupportedException::Throw();
    }
}

// The error-code overload keeps a failed delete from throwing, which matters in the catch blocks,
// where a second exception would replace the one being passed on. The path is emptied even if the
// delete fails.
void RemoveListFile(std::string& path)
{
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    path.clear();
}

int32_t CountCitedRecords(const CitationList& list)
{
    // Distinct pairs are counted, not entries: citations of records 5, 9 and 5 in one database
    // give 2, the number of items either pass writes.
    std::set<std::pair<const DBRecordStore*, int32_t>> records;
    for (const CitationEntry& entry : list)
        records.insert({entry.database, entry.recordNumber});
    return static_cast<int32_t>(records.size());
}

// One reference list: the formatter writing into the writer.
class ReferenceListRun {
public:
    ReferenceListRun(FileOutputWriter& writer, COutputStyleDoc& style,
                     const JournalTitleLookup& journal, const CitationLayout& layout)
        : m_writer(writer), m_adapter(writer),
          m_formatter(&style, journal, layout.bibliography.referenceList.firstNumber),
          m_layout(layout)
    {
        ApplyLayoutToFormatter(m_formatter, layout.bibliography);
        m_formatter.SetOutputSink(&m_adapter);
    }

    // Begins the output (alternate texts beside the first cited database) and writes the
    // title centred, followed by two paragraph ends.
    void Begin(const CitationList& list)
    {
        // Stays empty for an empty list or a first entry without a database; the output is begun
        // all the same.
        std::filesystem::path databasePath;
        if (!list.empty() && list.front().database)
            databasePath = list.front().database->GetDataFilePath();
        m_formatter.BeginOutput(databasePath);
        WriteCentredTitle(m_formatter, m_writer, m_layout.bibliography.referenceList.title);
    }

    // Formats the record as the next entry; answers its number.
    int32_t Format(const DBRecord& record, int32_t leastAuthors, int32_t yearSuffix)
    {
        // Read before FormatRecord, so the answer does not depend on what formatting does to the
        // counter.
        const int32_t number = m_formatter.entry.currentNumber;
        m_formatter.options.leastAuthorCount = leastAuthors;
        m_formatter.options.yearSuffixIndex = yearSuffix;
        m_formatter.FormatRecord(record);
        // These options live in the formatter, not in the call, so they go back to 0 to keep one
        // record's values out of whatever is formatted next.
        m_formatter.options.leastAuthorCount = 0;
        m_formatter.options.yearSuffixIndex = 0;
        return number;
    }

    void End() { m_formatter.EndOutput(); }

private:
    FileOutputWriter& m_writer;
    // Declared before m_formatter, so it is destroyed after the formatter that was handed its
    // address.
    ComposerSinkAdapter m_adapter;
    BibliographyFormatter m_formatter;
    const CitationLayout& m_layout;
};

void WriteInCitationOrder(ReferenceListRun& run, const CitationList& list, CitationRecordMap& map,
                          CitedRecordCache& records)
{
    run.Begin(list);
    for (const CitationEntry& entry : list) {
        // One call both looks up the record and claims its slot. For citations A, B, A the third
        // finds A's slot and formats nothing. Author names to show and disambiguation index keep
        // their defaults in this order.
        const auto [found, added] = map.try_emplace({entry.database, entry.recordNumber});
        if (added)
            found->second.citationNumber = run.Format(records.Get(entry), 0, 0);
    }
    run.End();
}

void WriteInSortedOrder(ReferenceListRun& run, const CitationList& list, int32_t order,
                        COutputStyleDoc& style, const CitationRunServices& services,
                        CitationRecordMap& map, CitedRecordCache& records)
{
    ReferenceListSortTree tree(services.sortSettings);
    // The sort spec and author forms must be set before the records are collected, because each
    // key is built when its record is inserted.
    tree.SetSpec(MakeReferenceListSortSpec(order));
    EntryAuthorForms forms(style);
    tree.SetAuthorForms(&forms);
    // Loads every cited record before the run writes anything, so one that cannot be loaded fails
    // here and not halfway down the list.
    CollectCitedRecords(list, tree, records);
    run.Begin(list);
    // Needs the complete tree and must finish before the loop below, which prints the indices it
    // leaves in the map.
    if (CitationTemplateShowsDate(style))
        AssignDisambiguationIndices(style, tree, map, records);
    ReferenceListSortCursor cursor(tree);
    DBRecordStore* database = nullptr;
    int32_t number = 0;
    while (cursor.Next(database, number)) {
        // Creates a default slot if no index was assigned to the record. The reference makes the
        // number land in the map, where the entries pick it up later.
        CitedRecordInfo& info = map[{database, number}];
        info.citationNumber = run.Format(records.Get(database, number), info.authorNamesToShow,
                                         info.disambiguationIndex);
    }
    run.End();
}

} // namespace

void WriteCitationReferenceList(CitationList& list, const CitationLayout& layout,
                                COutputStyleDoc& style, const JournalTitleLookup& journal,
                                int32_t fileKind, std::string& path,
                                const CitationRunServices& services)
{
    // Made first, so an unknown file kind throws while `path` still holds the caller's value.
    std::unique_ptr<FileOutputWriter> writer = MakeWriter(fileKind);
    TextMeasurer& measurer = services.measurer ? *services.measurer : DefaultTextMeasurer();
    ApplyLayoutToOutput(*writer, layout.bibliography, CountCitedRecords(list), measurer);
    // Set before the try block, so the handler knows which file to delete even when creating it
    // fails.
    path = MakeTempFileName().string();
    CitationRecordMap map;
    CitedRecordCache records;
    try {
        writer->CreateOutputFile(path);
        ReferenceListRun run(*writer, style, journal, layout);
        const int32_t order = layout.bibliography.referenceList.order;
        // Codes above 6 take the sorted path too, but without sort keys, so database serial and
        // record number decide the order.
        if (order <= 0)
            WriteInCitationOrder(run, list, map, records);
        else
            WriteInSortedOrder(run, list, order, style, services, map, records);
        writer.reset();
    } catch (...) {
        // The writer is destroyed before the file it was writing is removed.
        writer.reset();
        RemoveListFile(path);
        throw;
    }
    // Reached only after success, so a failed run leaves the entries as they were. All citations
    // of one record get the same three values.
    for (CitationEntry& entry : list) {
        const auto found = map.find({entry.database, entry.recordNumber});
        const CitedRecordInfo info = found == map.end() ? CitedRecordInfo() : found->second;
        entry.citationNumber = info.citationNumber;
        entry.authorNamesToShow = info.authorNamesToShow;
        entry.disambiguationIndex = info.disambiguationIndex;
    }
}

void GenerateCitationsAndReferenceList(CitationList& list, const CitationLayout& layout,
                                       int32_t fileKind, CStyledStringArray& citations,
                                       std::string& path, const CitationRunServices& services)
{
    // Held until the function returns, because `style` below is a plain pointer into the document
    // it refers to.
    const DocumentRef styleRef = services.openOutputStyle
                                     ? services.openOutputStyle(layout.bibliography.outputStylePath)
                                     : DocumentRef();
    // The cast gives null for a document of another type as well as for no document, so both end
    // in the same exception.
    auto* style = dynamic_cast<COutputStyleDoc*>(styleRef.Get());
    if (style == nullptr)
        CUserException::Throw();
    JournalTitleLookup journal;
    const std::string& journalPath = style->Style().journalListPath;
    std::error_code ignored;
    // Without a path, an opener or an existing file the lookup stays empty and the run goes on.
    // The error code makes a path that cannot be checked count as missing.
    if (!journalPath.empty() && services.openJournalList &&
        std::filesystem::exists(journalPath, ignored))
        journal = services.openJournalList(journalPath);

    WriteCitationReferenceList(list, layout, *style, journal, fileKind, path, services);
    // The list writer deletes its own file on failure, so this handler covers only the step after
    // it, when a finished file already exists.
    try {
        FormatInTextCitations(list, layout, *style, citations, services.sortSettings);
    } catch (...) {
        RemoveListFile(path);
        throw;
    }
    // The list is written even for a style without a bibliography, since the citations take their
    // numbers and disambiguation indices from that pass. Only now can the file go.
    if (style->Style().includeBibliography == 0)
        RemoveListFile(path);
}

} // namespace qx
