// SubjectBibliographyStream: a subject bibliography, one step at a time, into any output sink.
// For each chosen term of a SubjectIndex, in ascending or descending key order, it writes a
// heading (text before, the term, optionally its record count and its records' IDs, text
// after) and, when the layout lists references, the formatted entries of the term's records in
// the reference-list order. With repeating subject terms every entry carries its own heading
// (the formatter's run-in heading) instead.
//
// One WriteNext writes at most one heading, one record ID or one entry (a term that is not
// chosen costs one step that writes nothing), so the pass can be stopped and paginated between
// any two steps. The stream holds references on the document and the style for its life.
#pragma once

#include <memory>

#include "database/record_set.h"
#include "foundation/file_based_document.h"
#include "foundation/views/stream_pagination.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

class BibliographyFormatter;
class COutputStyleDoc;
class ComposerSinkAdapter;
class DBDocument;
class SortedRecordList;
class StyledOutputSink;
class SubjectBibliographyPass;
class SubjectIndex;

// What a subject bibliography is made of. The index is not owned and outlives the stream.
struct SubjectBibliographyOutput {
    DBDocument* document = nullptr;
    SubjectIndex* index = nullptr;
    RecordSet selectedTerms; // row numbers of the chosen terms, in ascending key order
    COutputStyleDoc* style = nullptr;
    SubjectBibliographyLayout layout;
};

class SubjectBibliographyStream : public EntryStream {
public:
    using FailureCheck = bool (*)(const StyledOutputSink&);
    explicit SubjectBibliographyStream(StyledOutputSink& sink, FailureCheck failed = nullptr);
    ~SubjectBibliographyStream() override;

    // Takes the output: its layout's page setup, font and paragraph go into the sink, and the
    // sort index of the reference-list order is made ready over all records. False when there
    // is no document, index or style, or the sort index could not be made (a stopped build).
    bool Prepare(const SubjectBibliographyOutput& output);

    // Starts the pass afresh (a restart writes from the first term again); false unless
    // prepared.
    bool Begin() override;
    bool WriteNext() override;
    void End() override;
    // Ends the formatter's output run when the pass was left before its end (Stop), so a
    // file sink closes its document; nothing after a complete pass.
    void EndOutputRun();

    // Progress: the number of chosen terms, and the number of terms passed so far.
    int32_t GetSelectedTermCount() const { return m_output.selectedTerms.Count(); }
    int32_t GetTermsVisited() const;

    const SubjectBibliographyOutput& GetOutput() const { return m_output; }

private:
    StyledOutputSink& m_sink;
    FailureCheck m_failed;
    SubjectBibliographyOutput m_output;
    SortedRecordList* m_list = nullptr;
    bool m_prepared = false;
    DocumentRef m_styleRef;
    DocumentRef m_documentRef;
    std::unique_ptr<BibliographyFormatter> m_formatter;
    std::unique_ptr<ComposerSinkAdapter> m_adapter;
    std::unique_ptr<SubjectBibliographyPass> m_pass;
};

} // namespace qx

namespace qx {

class ProgressReporter;

struct SubjectSaveResult {
    bool begun = false;   // the stream could start
    bool stopped = false; // Stop was pressed
};

// Saves the prepared stream into its sink, reporting the terms passed (0 to the number of
// terms). Stop still ends the output run, so a file holds a complete document with what was
// written so far.
SubjectSaveResult WriteSubjectBibliography(SubjectBibliographyStream& stream,
                                           ProgressReporter& progress);

} // namespace qx
