// CInsertTermDlg: picks a term from a term index of a database (authors, journals, titles,
// keywords, workforms, groups) or from a term or journal list, and hands it, or the note a
// list keeps with it, to the window that opened the dialog. InsertTermFromDialog runs it and
// remembers, per caller, the source and the term list it was left on.
#pragma once

#include <filesystem>
#include <string>

#include <wx/dialog.h>

#include "app/insert_term/term_insert_target.h"
#include "database/lists/insert_term_list_box_ui.h"
#include "foundation/file_based_document.h"

class wxButton;
class wxCheckBox;
class wxChoice;

namespace qx {

class CDocManager;
class CListFileComboBox;

inline constexpr unsigned ID_INSERT_TERM_HELP = 3151;

class CInsertTermDlg : public wxDialog {
public:
    static constexpr int kSourceId = 2340;
    static constexpr int kTermsId = 2341;
    static constexpr int kGridId = 2344;
    static constexpr int kInsertTermId = 2174;
    static constexpr int kInsertNoteId = 2173;
    static constexpr int kCloseAfterInsertId = 2334;

    // `manager` gives the templates and open documents; `target` receives the insertions.
    // Without `workformsAndGroups` the Terms box offers only the first four term lists.
    CInsertTermDlg(wxWindow* parent, CDocManager& manager, TermInsertTarget& target,
                   const std::filesystem::path& source, const std::string& termList,
                   bool workformsAndGroups);
    ~CInsertTermDlg() override;

    // The source and term list the dialog was left on.
    const std::filesystem::path& GetSource() const { return m_source; }
    const std::string& GetTermList() const { return m_termList; }

    CListFileComboBox& SourceBox() { return *m_sourceBox; }
    wxChoice& TermsBox() { return *m_termsBox; }
    CInsertTermListBox& TermGrid() { return m_grid; }
    // The document shown (held by the dialog), or null.
    CFileBasedDocument* SourceDocument() const { return m_sourceDoc.Get(); }

    // The controls' actions, also for tests.
    void OnSourceChanged();
    void OnTermsChanged();
    void UpdateButtons();
    void InsertTerm();
    void InsertNote();

private:
    void Place();
    void SaveData();
    void CloseDialog(int code);
    void Insert(bool note);

    CDocManager& m_manager;
    TermInsertTarget& m_target;
    std::filesystem::path m_source;
    std::string m_termList;
    DocumentRef m_sourceDoc;
    CListFileComboBox* m_sourceBox = nullptr;
    wxChoice* m_termsBox = nullptr;
    CInsertTermListBox m_grid;
    wxButton* m_insertTerm = nullptr;
    wxButton* m_insertNote = nullptr;
    wxCheckBox* m_closeAfterInsert = nullptr;
};

// Runs the dialog for a caller: the source and term list come from key + " Source" and key +
// " Type" of `section` (the default source and term list when not stored) and are stored
// there afterwards (a source equal to `defaultSource` stored empty).
void InsertTermFromDialog(wxWindow* parent, CDocManager& manager, const std::string& section,
                          const std::string& key, const std::filesystem::path& defaultSource,
                          const std::string& defaultTermList, TermInsertTarget& target,
                          bool workformsAndGroups);

} // namespace qx
