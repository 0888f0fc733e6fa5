// The step-by-step pass of a subject bibliography (SubjectBibliographyStream drives it) and
// the writer of a term's record IDs.
//
// States of the pass: -1 not started, 1 started (its begin step pending), 2 looking for the
// next chosen term, 3 writing the record IDs of the current term, 4 writing the entries of the
// current term. After the last term it runs its end step (the formatter's output run ends) and
// answers false.
#pragma once

#include <memory>

#include "database/record_set.h"
#include "database/storage/btree_cursor.h"
#include "foundation/format_run.h"
#include "output/bibliography_writer.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

class SubjectIndex;

// Writes the record IDs of the records it visits, in the reference-list order: three spaces
// before the first when they stand on the heading's line, ", " before every later one, each
// ID in the record ID format. Its begin step writes no title and starts no output run.
class RecordIdListWriter : public BibliographyWriter {
public:
    RecordIdListWriter(DocumentSession* session, SortedRecordList* list, const FormatRun& idFormat,
                       bool sameLine);
    void Begin() override;
    void End() override;
    Result Process(DBRecord& record) override;

private:
    bool m_first = true;
    FormatRun m_idFormat;
    bool m_sameLine;
};

class SubjectBibliographyPass {
public:
    // `references` formats the entries (its formatter and sink set, its output run not ended
    // by it); the pass makes its record-ID writer over `list` unless references are listed
    // with a heading before every entry. The index is not owned.
    SubjectBibliographyPass(StyledOutputSink& sink, BibliographyFormatter& formatter,
                            std::unique_ptr<BibliographyWriter> references, SortedRecordList* list,
                            SubjectIndex& index, const RecordSet& selectedTerms,
                            const SubjectBibliographySettings& settings);
    ~SubjectBibliographyPass();

    // One step; false when no term is left (the end step has run then).
    bool ProcessNext();
    int32_t GetTermsVisited() const { return m_termsVisited; }
    int GetState() const { return m_state; }

private:
    void BeginStep();
    void EndStep();
    void WriteHeading();
    // The text after, and a paragraph end unless entries follow or the text ends with one.
    void WriteTextAfter();
    void Write(const CStyledString& text, const FormatRun* format = nullptr);
    CStyledString TermText() const;
    bool WithReferences() const { return m_settings.withReferenceList != 0; }

    StyledOutputSink& m_sink;
    BibliographyFormatter& m_formatter;
    std::unique_ptr<BibliographyWriter> m_references;
    std::unique_ptr<RecordIdListWriter> m_recordIds;
    SubjectIndex& m_index;
    RecordSet m_selectedTerms;
    SubjectBibliographySettings m_settings;
    BTreeCursor m_cursor;
    RecordSet m_termRecords;
    int m_state = -1;
    int32_t m_termsVisited = 0;
};

} // namespace qx
