/*
 * Builds the two blocks of a copy in memory files: a writer is attached to a CMemFile, receives a
 * whole document and is destroyed before TakeBlock collects the bytes. For formatted records,
 * WriteEntries sends each entry through a tee to both writers; for citations, the strings are
 * formatted once and WriteCitations runs once per format. Both public functions fill a local
 * ClipboardBlocks and move it to the caller only on success, so a stop, a failure or an exception
 * leaves the caller's blocks as they were.
 */
#include "output/formatted_copy/copy_formatted.h"

#include <memory>

#include "database/db_document.h"
#include "database/index/sorted_record_list.h"
#include "foundation/tasks/progress.h"
#include "output/bibliography/bibliography_order.h"
#include "output/bibliography_writer.h"
#include "output/citations/citation_entry.h"
#include "output/citations/citation_list_formatter.h"
#include "output/citations/numbering_layout.h"
#include "output/composer_sink_adapter.h"
#include "output/record_preview.h"
#include "output/rtf_output_writer.h"
#include "output/styled_string_output.h"
#include "output/tee_output_sink.h"
#include "output/text_output_writer.h"
#include "platform/file.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/output_style_doc.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

namespace {

// The plain text writer takes no fonts; null `fonts` selects the RTF constructor that is given no
// provider.
std::unique_ptr<FileOutputWriter> MakeWriter(bool rtf, RtfFontProvider* fonts)
{
    if (!rtf)
        return std::make_unique<TextOutputWriter>();
    if (fonts)
        return std::make_unique<RtfOutputWriter>(RtfOutputWriter::Variant::kStandard, fonts);
    return std::make_unique<RtfOutputWriter>(RtfOutputWriter::Variant::kStandard);
}

// The memory file's bytes and the zero byte that ends a clipboard block.
std::string TakeBlock(CMemFile& file)
{
    const std::vector<uint8_t> bytes = file.Detach();
    std::string block(bytes.begin(), bytes.end());
    // Added even when the file holds nothing, so n bytes give a block of n + 1 and a finished
    // block is never empty.
    block.push_back('\0');
    return block;
}

// The entries, formatted once, into both writers; false when Stop was pressed.
bool WriteEntries(DBDocument& doc, SortedRecordList* list, const RecordSet& records,
                  const BibliographyLayout& layout, COutputStyleDoc& style, RtfFontProvider* fonts,
                  ProgressReporter& progress, ClipboardBlocks& blocks)
{
    // Declared outside the inner scope, because the writers hold plain pointers to these files and
    // must be gone first.
    CMemFile rtfFile;
    CMemFile textFile;
    {
        const std::unique_ptr<FileOutputWriter> rtf = MakeWriter(true, fonts);
        const std::unique_ptr<FileOutputWriter> text = MakeWriter(false, fonts);
        rtf->AttachFile(&rtfFile);
        text->AttachFile(&textFile);
        TeeOutputSink both(*rtf, *text);
        // The tee and both writers each get the layout directly, so the loop does not count on the
        // tee to pass it on.
        for (StyledOutputSink* sink :
             {static_cast<StyledOutputSink*>(&both), static_cast<StyledOutputSink*>(rtf.get()),
              static_cast<StyledOutputSink*>(text.get())})
            ApplyLayoutToOutput(*sink, layout, records.Count());
        BibliographyFormatter formatter(&style, OpenStyleJournalList(style),
                                        layout.referenceList.firstNumber);
        ApplyLayoutToFormatter(formatter, layout);
        ComposerSinkAdapter adapter(both);
        // An entry travels from the formatter through the adapter and the tee into both writers.
        formatter.SetOutputSink(&adapter);
        BibliographyWriter pass(&doc, list, records, layout.referenceList.ascending != 0, true);
        pass.SetFormatter(&formatter, &both);
        // Progress is reported before each entry and once more before the call that finds none
        // left: three records give the positions 0, 1, 2 and 3.
        for (int32_t position = 0;; ++position) {
            // Leaving here skips TakeBlock, so the half-written documents go away with the memory
            // files and `blocks` is not touched.
            if (!progress.UpdateProgress(position))
                return false;
            if (pass.ProcessNext() == 0)
                break;
        }
        // An empty set never began the run: the writers still get whole (empty) documents.
        formatter.EndOutput();
    }
    // The bytes are complete only now: EndOutput has made the writers hand over what they held
    // back.
    blocks.rtf = TakeBlock(rtfFile);
    blocks.text = TakeBlock(textFile);
    return true;
}

// Drives the sink by hand, with no formatter in between, so the calls from BeginOutput to
// EndOutput must keep this order. Each call makes one whole document in one format.
void WriteCitations(const CStyledStringArray& citations, const BibliographyLayout& layout,
                    int32_t count, bool rtf, RtfFontProvider* fonts, std::string& block)
{
    CMemFile file;
    {
        std::unique_ptr<FileOutputWriter> writer = MakeWriter(rtf, fonts);
        ApplyLayoutToOutput(*writer, layout, count);
        writer->AttachFile(&file);
        writer->BeginOutput();
        // Nothing else here chooses a paragraph format, so the citations take the page's default,
        // set before the body begins.
        writer->m_currentParagraph = writer->m_pageFormat.defaultParagraph;
        writer->BeginBody();
        for (int i = 0; i < citations.GetSize(); ++i)
            WriteStyledStringToSink(*writer, citations[i]);
        writer->EndBody();
        writer->EndOutput();
    }
    block = TakeBlock(file);
}

} // namespace

CopyOutcome BuildFormattedRecordBlocks(DBDocument& doc, const RecordSet& records,
                                       const BibliographyLayout& layout, COutputStyleDoc& style,
                                       ProgressReporter& progress, ClipboardBlocks& blocks,
                                       RtfFontProvider* fonts)
{
    // A list of its own (a small set's, or one sorted for the copy): the reference keeps it
    // for the pass.
    const SortedRecordListRef list =
        PrepareBibliographyOrder(doc, records, static_cast<unsigned>(layout.referenceList.order),
                                 &style)
            .list;
    // Without a list there is no order to write in; this returns before a writer or a memory file
    // is made.
    if (!list)
        return CopyOutcome::failed;
    ClipboardBlocks built;
    if (!WriteEntries(doc, list.Get(), records, layout, style, fonts, progress, built))
        return CopyOutcome::stopped;
    blocks = std::move(built);
    return CopyOutcome::copied;
}

bool BuildInTextCitationBlocks(DBDocument& doc, const RecordSet& records,
                               const CitationLayout& layout, COutputStyleDoc& style,
                               ClipboardBlocks& blocks, RtfFontProvider* fonts)
{
    if (records.Count() == 0)
        return false;
    CitationList list;
    int32_t number = layout.bibliography.referenceList.firstNumber;
    // A start of -1 yields the first member and a negative result ends the walk. The last argument
    // is false for the first entry and true for later ones: records 2, 7 and 9 with first number 5
    // get the numbers 5, 6, 7 and the flags false, true, true.
    for (int32_t record = records.NextMember(-1); record >= 0; record = records.NextMember(record))
        list.emplace_back(&doc, record, number++, !list.empty());
    CStyledStringArray citations;
    FormatInTextCitations(list, layout, style, citations);
    ClipboardBlocks built;
    // Both formats are written from the same formatted strings, so they cannot differ in content
    // or numbering.
    WriteCitations(citations, layout.bibliography, records.Count(), true, fonts, built.rtf);
    WriteCitations(citations, layout.bibliography, records.Count(), false, fonts, built.text);
    blocks = std::move(built);
    return true;
}

} // namespace qx
