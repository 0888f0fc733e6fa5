/*
 * Chooses which records an output run covers and writes them as formatted entries, one per call.
 * BibliographyEntryStream links a writer to a formatter, the formatter to an adapter and the
 * adapter to the sink; Begin builds that chain and must succeed before WriteNext yields anything.
 * The record order is kept between runs unless it was sorted for one run only.
 */
#include "output/bibliography/record_list_output.h"

#include "database/db_document.h"
#include "output/bibliography/bibliography_order.h"
#include "output/bibliography_writer.h"
#include "output/citations/numbering_layout.h"
#include "output/composer_sink_adapter.h"
#include "output/styled_output_sink.h"
#include "platform/exceptions.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/format/journal_list_lookup.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace settings {
CProfileInt PreviewZoomState("Settings", "ZoomState", 2);
} // namespace settings

int ValidZoomState(int state)
{
    // An unknown state gives the setting's default, not the nearest valid state.
    return state >= 0 && state < kZoomStateCount ? state : settings::PreviewZoomState.Default();
}

const RecordSet& GetOutputRecordSet(const RecordListSource& source, const RecordSet& marked,
                                    int displayedRecords)
{
    // A single highlighted record does not narrow the output; it takes at least two. The result
    // refers to one of the arguments, so these must outlive its use.
    if (source.highlighted.Count() > 1)
        return source.highlighted;
    if (displayedRecords == 1 && marked.Count() > 0)
        return marked;
    return source.listRecords;
}

std::vector<std::string> ShowItemTexts(const std::vector<std::string>& groupNames)
{
    // The order must match the kShow constants: group names begin at index 3, which
    // kShowFirstGroup has to equal.
    std::vector<std::string> items = {"All Records in List", "Marked Records",
                                      "Highlighted Records"};
    items.insert(items.end(), groupNames.begin(), groupNames.end());
    return items;
}

namespace {

bool SameTextNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && FaceNamesEqual(a, b);
}

} // namespace

int ChooseShowItem(const RecordSet& printed, const std::vector<std::string>& items,
                   const RecordSet& listRecords, const RecordSet& marked,
                   const RecordSet& highlighted, int current)
{
    const std::string& name = printed.GetName().GetText();
    if (!name.empty()) {
        // Exact names are tried over all groups before prefixes, so "Birds" finds a later "birds"
        // ahead of an earlier "Birds of Prey".
        for (size_t i = kShowFirstGroup; i < items.size(); ++i) {
            if (SameTextNoCase(items[i], name))
                return static_cast<int>(i);
        }
        for (size_t i = kShowFirstGroup; i < items.size(); ++i) {
            if (items[i].size() >= name.size() &&
                SameTextNoCase(std::string_view(items[i]).substr(0, name.size()), name))
                return static_cast<int>(i);
        }
    }
    // Tested before the full list: if all ten listed records are highlighted, the highlighted item
    // wins. A lone highlighted record that is also the whole list shows as all records.
    if (printed.Count() > 1 && printed.IsEqual(highlighted))
        return kShowHighlightedRecords;
    if (printed.IsEqual(listRecords))
        return kShowAllRecords;
    if (printed.IsEqual(marked))
        return kShowMarkedRecords;
    if (printed.IsEqual(highlighted))
        return kShowHighlightedRecords;
    return current;
}

BibliographyEntryStream::BibliographyEntryStream(const BibliographyOutput& output,
                                                 StyledOutputSink& sink, FailureCheck failed)
    : m_output(output), m_sink(sink), m_failed(failed), m_styleRef(output.style),
      m_documentRef(output.document)
{
    ApplyLayoutToOutput(m_sink, m_output.layout, m_output.records.Count());
}

BibliographyEntryStream::~BibliographyEntryStream()
{
    // The writer goes first because it holds a pointer to the formatter.
    m_writer.reset();
    m_adapter.reset();
    m_formatter.reset();
}

bool BibliographyEntryStream::Begin()
{
    m_writer.reset();
    m_adapter.reset();
    m_formatter = std::make_unique<BibliographyFormatter>(
        m_output.style, m_output.style
                            ? OpenJournalListLookup(m_output.style->Style().journalListPath)
                            : JournalTitleLookup());
    ApplyLayoutToFormatter(*m_formatter, m_output.layout);
    m_adapter = std::make_unique<ComposerSinkAdapter>(m_sink);
    m_formatter->SetOutputSink(m_adapter.get());
    if (!m_output.document)
        return false;
    const ReferenceListSettings& order = m_output.layout.referenceList;
    // A repeated Begin reuses the list, except one sorted for a single run, which is prepared
    // again.
    if (!m_list || m_listSortedForRun) {
        // May sort, with its own progress and Stop.
        BibliographyOrder prepared =
            PrepareBibliographyOrder(*m_output.document, m_output.records,
                                     static_cast<unsigned>(order.order), m_output.style);
        if (!prepared.list)
            return false;
        m_list = prepared.list;
        m_listSortedForRun = prepared.sortedForRun;
    }
    m_writer = std::make_unique<BibliographyWriter>(m_output.document, m_list.Get(),
                                                    m_output.records, order.ascending != 0, true);
    m_writer->SetFormatter(m_formatter.get(), &m_sink);
    return true;
}

bool BibliographyEntryStream::WriteNext()
{
    if (!m_writer)
        return false;
    const bool more = m_writer->ProcessNext() != 0;
    // Checked after every entry, the last included, so a failed sink ends the run by exception.
    if (m_failed && m_failed(m_sink))
        CUserException::Throw();
    return more;
}

void BibliographyEntryStream::End()
{
    // The formatter stays alive so that EndOutputRun can still finish its output.
    m_writer.reset();
}

void BibliographyEntryStream::EndOutputRun()
{
    m_writer.reset();
    if (m_formatter)
        m_formatter->EndOutput();
}

bool WriteWholeStream(EntryStream& stream)
{
    // If Begin fails, End is not called. EndOutputRun is left to the caller in either case.
    if (!stream.Begin())
        return false;
    while (stream.WriteNext()) {
    }
    stream.End();
    return true;
}

} // namespace qx
