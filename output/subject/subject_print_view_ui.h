// CSubjectPrintView: the hidden print view of a subject bibliography. It holds the term index
// (its own, or one lent by the view that owns it), the chosen terms, the subject layout and the
// field options, and prints, previews and saves through the record-list print view's sink and
// preview tool bar; the preview adds "&Terms" to choose other terms from the same index.
//
// Every change (records, style, layout, terms) prepares the new output before anything is
// replaced: a failure leaves the view, its layout and the stored settings as they were.
//
// The three commands of a record list (preview, print, save) start here: the stored subject
// settings, the "Subject Fields" dialog, the index over the records bibliography output uses,
// the "Subject Terms" dialog, and only then the printer or the file.
#pragma once

#include <memory>

#include "output/bibliography/record_list_preview_ui.h"
#include "output/subject/subject_bibliography_stream.h"
#include "output/subject/subject_index.h"

namespace qx {

class CSubjectPrintView : public CRecordListPrintView {
public:
    // `base` gives the records, the document and the open style; the index is owned when
    // `owned` is set, else `borrowed` is used (and outlives the view).
    CSubjectPrintView(const RecordListSource& context, const BibliographyOutput& base,
                      const SubjectBibliographyLayout& layout, const SubjectFieldOptions& options,
                      std::unique_ptr<SubjectIndex> owned, SubjectIndex* borrowed,
                      const RecordSet& selectedTerms);
    ~CSubjectPrintView() override;

    // A new stream over the sink for this index, terms and layout; false (the view unchanged)
    // when the output cannot be prepared.
    bool PrepareSubjectStream(SubjectIndex* index, const RecordSet& terms,
                              const SubjectBibliographyLayout& layout, COutputStyleDoc* style);

    bool SetRecordSet(const RecordSet& records) override;
    bool SetOutputStyle(const std::filesystem::path& path) override;
    bool PrintCopy(wxWindow* parent, bool prompt = true) override;
    bool SaveToFile(wxWindow* parent) override;
    bool Configure(wxWindow* parent) override;
    bool HasTerms() const override { return true; }
    bool ChooseTerms(wxWindow* parent) override;

    SubjectIndex* GetIndex() const { return m_index; }
    const RecordSet& GetSelectedTerms() const { return m_selectedTerms; }
    const SubjectBibliographyLayout& GetSubjectLayout() const { return m_layout; }

private:
    SubjectBibliographyLayout m_layout;
    SubjectFieldOptions m_options;
    std::unique_ptr<SubjectIndex> m_ownedIndex;
    SubjectIndex* m_index;
    RecordSet m_selectedTerms;
};

// The commands. Each answers false when it ended without output (cancelled, or a failure
// already reported). `chooseWriter` replaces the export save dialog (tests).
CRecordListPreviewView* PreviewSubjectBibliography(wxWindow* parent,
                                                   const RecordListSource& source);
bool PrintSubjectBibliography(wxWindow* parent, const RecordListSource& source);
bool SaveSubjectBibliography(
    wxWindow* parent, const RecordListSource& source,
    std::function<std::unique_ptr<FileOutputWriter>(wxWindow*)> chooseWriter = nullptr);

// Saves the view's output: the file is chosen only now, after the terms, and written through
// a replacing file, so a cancelled or failed save never empties an existing file. Stop still
// ends the document. "Saving Subject Bibliography..." shows the terms passed.
bool WriteSubjectBibliographyFile(
    wxWindow* parent, const SubjectBibliographyOutput& output,
    const std::function<std::unique_ptr<FileOutputWriter>(wxWindow*)>& chooseWriter);

} // namespace qx
