// BibliographyFormatter: applies an output style to records one at a time as bibliography
// entries. Every caller follows one order: construct, ApplyLayoutToFormatter, SetOutputSink,
// BeginOutput, FormatRecord per record (RestartList between the lists of a subject
// bibliography), EndOutput, destroy. One formatter serves one output run.
//
// The formatter holds a document reference on its output style for its whole life. Each
// reference type's definition is loaded from the style and parsed once per formatter (the
// EntryTemplateCache); the template is compiled anew for every record, because roles resolve to
// different fields on different records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "foundation/file_based_document.h"
#include "styles/format/formatter_state.h"
#include "styles/format/template_caches.h"

namespace qx {

class COutputStyleDoc;
class DBRecord;

// The journal list's form of a journal title (its abbreviation), or the title itself.
using JournalTitleLookup = std::function<CStyledString(const CStyledString&)>;

class BibliographyFormatter : public FormatterState {
public:
    // `style` may be null only in tests (entries then print their numbers alone); it is held by
    // a document reference until the formatter is destroyed. `journal` is the lookup of the
    // journal list that the style names, or empty when the caller found none.
    explicit BibliographyFormatter(COutputStyleDoc* style, JournalTitleLookup journal = {},
                                   int32_t firstEntryNumber = 1);
    ~BibliographyFormatter();
    BibliographyFormatter(const BibliographyFormatter&) = delete;
    BibliographyFormatter& operator=(const BibliographyFormatter&) = delete;

    // Not owned; the caller keeps it alive until the run has ended.
    void SetOutputSink(ComposedTextSink* outputSink) { output.sink = outputSink; }

    // Starts the run: the composer on the sink, the alternate texts when the layout asks for
    // them ("ALTERNAT.TXT" beside `databasePath`, a file in the database's folder, else in the
    // program's folder), and the sink's document and body. A second call does nothing.
    void BeginOutput(const std::filesystem::path& databasePath = {});
    // Formats the record as one entry paragraph with the definition of its workform, or the
    // style's "<Default>" definition when the style has none for it (a missing-template
    // warning). Roles of the template that name no field warn too (Warnings()). Begins the run
    // first when BeginOutput was not called; after EndOutput the sink is finished and nothing
    // is written.
    void FormatRecord(const FormattableRecord& record);
    // The same for a database record, whose workform is looked up in the program's list.
    void FormatRecord(const DBRecord& record);
    // Ends the run: the previous entry's authors and the alternate texts are forgotten and the
    // sink writes its last paragraph and ends its document. Only the first call after
    // BeginOutput does anything.
    void EndOutput();
    // A new list within the run: numbering restarts at the first entry number when
    // `restartNumbering` is set, and no author list counts as repeated across the lists.
    void RestartList(bool restartNumbering);

    COutputStyleDoc* GetOutputStyle() const { return m_style; }
    const EntryTemplateCache& Templates() const { return m_templates; }

private:
    COutputStyleDoc* m_style;
    DocumentRef m_styleRef;
    EntryTemplateCache m_templates;
    bool m_outputEnded = false;
};

// Copies a layout into the formatter state: the layout itself, the fields its Fields options
// let print, the entry numbering and whether a page break follows every entry.
void ApplyLayoutToFormatter(FormatterState& state, const BibliographyLayout& layout);
// The same, and the subject bibliography settings too.
void ApplySubjectLayoutToFormatter(FormatterState& state, const SubjectBibliographyLayout& layout);

} // namespace qx
