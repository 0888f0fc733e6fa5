// BibliographyWriter: the pass that writes a sorted set of records as a bibliography, for
// printed, previewed and saved bibliographies. Its Begin starts the formatter's output run
// (alternate texts beside the database) and writes the layout's title centred, once per run
// and only when the title is not empty; each record is one entry; its End ends the output run
// when asked to, then flushes the database as every sorted pass does.
//
// Works of one author in one year get their letters ("2015a", "2015b") in the bibliography as
// in the citations: when the style's in-text citation shows a date, Begin formats each
// record's citation once, in the list's order, and records whose citations read alike in a row
// take the letters a, b, c... after their year.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "database/sorted_record_batch_operation.h"

namespace qx {

class BibliographyFormatter;
class StyledOutputSink;

class BibliographyWriter : public SortedRecordBatchOperation {
public:
    // `endsOutputRun`: End ends the formatter's output run (a caller that writes more after
    // the pass, such as another list of a subject bibliography, leaves it open).
    BibliographyWriter(DocumentSession* session, SortedRecordList* list, const RecordSet& records,
                       bool ascending, bool endsOutputRun);

    // Set before the pass: the formatter (its layout applied, its sink set) and the sink that
    // sink writes into. Neither is owned.
    void SetFormatter(BibliographyFormatter* formatter, StyledOutputSink* sink);

    void Begin() override;
    void End() override;
    // Formats the record; always goes on.
    Result Process(DBRecord& record) override;

    // The title while it is pending and not empty.
    void WriteTitle();

protected:
    BibliographyFormatter* Formatter() const { return m_formatter; }
    StyledOutputSink* Sink() const { return m_sink; }

    // The year letter of a record of the pass (1 "a", 2 "b"; 0 none), known after Begin.
    int32_t YearLetterOf(int32_t recordNumber) const;

private:
    void AssignYearLetters();

    BibliographyFormatter* m_formatter = nullptr;
    std::unordered_map<int32_t, int32_t> m_yearLetters;
    StyledOutputSink* m_sink = nullptr;
    bool m_titlePending = true;
    bool m_endsOutputRun;
};

} // namespace qx
