// What a record-list print or preview prints, and how: the records of a database window's list
// (RecordListSource), the choice of the records that bibliography output uses, the rules of the
// preview's Show list, the zoom states the preview remembers, and BibliographyEntryStream,
// which formats the chosen records one entry at a time into any output sink.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "database/index/sorted_record_list.h"
#include "database/record_set.h"
#include "foundation/file_based_document.h"
#include "foundation/profile_items.h"
#include "foundation/views/stream_pagination.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

class BibliographyFormatter;
class BibliographyWriter;
class COutputStyleDoc;
class ComposerSinkAdapter;
class DBDocument;
class SortedRecordList;
class StyledOutputSink;

// The record list a print command starts from (the database window's list view gives it).
struct RecordListSource {
    DBDocument* document = nullptr;   // not owned; outlives the views
    SortedRecordList* list = nullptr; // the list's order; not owned
    RecordSet listRecords;            // every record in the list
    RecordSet highlighted;            // the rows highlighted in the list
};

namespace settings {
// "Preview"/"Displayed Records" lives with the other settings (settings_table.h);
// "Settings"/"ZoomState": the zoom state the next preview opens in (default 2).
extern CProfileInt PreviewZoomState;
} // namespace settings

// The preview's zoom states, smallest first, as percentages of the printed size.
inline constexpr int kZoomPercents[] = {35, 50, 70, 100, 150, 200};
inline constexpr int kZoomStateCount = static_cast<int>(std::size(kZoomPercents));
// A stored zoom state brought into range (the default for anything else).
int ValidZoomState(int state);

// The records bibliography output uses: the highlighted records when more than one is
// highlighted; else the marked set when `displayedRecords` is 1 and it is not empty; else the
// records in the list. Answers a reference into `source` or to `marked`.
const RecordSet& GetOutputRecordSet(const RecordListSource& source, const RecordSet& marked,
                                    int displayedRecords);

// The Show list: its three fixed items, then the database's group names in their order.
inline constexpr int kShowAllRecords = 0;
inline constexpr int kShowMarkedRecords = 1;
inline constexpr int kShowHighlightedRecords = 2;
inline constexpr int kShowFirstGroup = 3;
std::vector<std::string> ShowItemTexts(const std::vector<std::string>& groupNames);

// The Show item of the printed set: a group's item (the group named exactly, without regard to
// case, else the first whose name begins with it); else the highlighted item when the set has
// more than one member and equals the highlighted records; else the first of the list, marked
// and highlighted items whose records equal it; else `current` unchanged.
int ChooseShowItem(const RecordSet& printed, const std::vector<std::string>& items,
                   const RecordSet& listRecords, const RecordSet& marked,
                   const RecordSet& highlighted, int current);

// What the entries are made of: the records, the output style (held by the stream through a
// document reference) and the bibliography layout, whose reference-list order and direction
// order the entries (not the order of the list they were chosen in; bibliography_order.h).
struct BibliographyOutput {
    DBDocument* document = nullptr;
    RecordSet records;
    COutputStyleDoc* style = nullptr;
    BibliographyLayout layout;
};

// Formats the output's records, one entry per WriteNext, into `sink`. The layout's page setup,
// fonts and paragraph format go into the sink when the stream is made (before printing starts
// on it). Begin starts a new formatting run each time (a restart formats from the first
// record; an order sorted for the run is sorted again, so records deleted meanwhile are left
// out and edited ones take their new place). When `failed` answers true after an entry (the sink
// could not keep a page, already reported) WriteNext throws the silent user exception, so the run
// ends as failed.
class BibliographyEntryStream : public EntryStream {
public:
    using FailureCheck = bool (*)(const StyledOutputSink&);
    BibliographyEntryStream(const BibliographyOutput& output, StyledOutputSink& sink,
                            FailureCheck failed = nullptr);
    ~BibliographyEntryStream() override;

    bool Begin() override;
    bool WriteNext() override;
    void End() override;
    // Ends the formatter's output run when entries were written but the pass was left before
    // its end (Stop), so a file sink closes its document; nothing after a complete pass.
    void EndOutputRun();

    const BibliographyOutput& GetOutput() const { return m_output; }

private:
    BibliographyOutput m_output;
    StyledOutputSink& m_sink;
    FailureCheck m_failed;
    DocumentRef m_styleRef;
    DocumentRef m_documentRef;
    std::unique_ptr<BibliographyFormatter> m_formatter;
    std::unique_ptr<ComposerSinkAdapter> m_adapter;
    std::unique_ptr<BibliographyWriter> m_writer;
    SortedRecordListRef m_list;
    bool m_listSortedForRun = false; // sorted again at each Begin
};

// Formats every entry of `stream` (Begin, WriteNext until none is left, End); false when the
// stream would not begin.
bool WriteWholeStream(EntryStream& stream);

} // namespace qx
