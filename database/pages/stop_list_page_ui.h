// CStopListPage ("Stop Lists"): the author and generic stop lists, one shown at a time in a
// sorted list, with Add, Edit and Delete (none of them on a read-only page); and
// CStopListTermDlg ("Edit Stop List Term"), which edits one term of at most 63 characters.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "database/pages/settings_page_ui.h"
#include "foundation/text/stop_word_list.h"

class wxButton;
class wxChoice;
class wxListBox;
class wxTextCtrl;

namespace qx {

class CStopListTermDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3131;
    static constexpr int kTermId = 2304;
    static constexpr size_t kMaxTerm = 63;

    // An empty caption keeps "Edit Stop List Term".
    CStopListTermDlg(wxWindow* parent, const wxString& term, const wxString& caption);
    wxString GetTerm() const;
    wxTextCtrl* GetEdit() const { return m_edit; }

private:
    wxTextCtrl* m_edit;
};

class CStopListPage : public CSettingsPage {
public:
    static constexpr int kDialogId = 3130;
    static constexpr int kListChoiceId = 2306;
    static constexpr int kTermsId = 2305;
    static constexpr int kAddId = 2301;
    static constexpr int kDeleteId = 2302;
    static constexpr int kEditId = 2303;

    CStopListPage(wxWindow* parent, const StopWordList& authors, const StopWordList& generic,
                  bool readOnly);
    bool SavePage() override;
    wxString GetPageTitle() const override { return wxS("Stop Lists"); }

    const StopWordList& GetAuthorList() const { return m_authors; }
    const StopWordList& GetGenericList() const { return m_generic; }

    // The commands of the buttons (Add and Edit run the term dialog).
    void OnAdd();
    void OnEdit();
    void OnDelete();
    // Shows list 0 (authors) or 1 (generic), keeping the edits of the one shown.
    void ShowList(int which);

    wxListBox* GetTerms() const { return m_terms; }
    wxChoice* GetListChoice() const { return m_choice; }

private:
    void SaveShown();
    void LoadShown();
    void UpdateButtons();
    void AddAndSelect(const wxString& term);

    wxChoice* m_choice;
    wxListBox* m_terms;
    wxButton* m_add;
    wxButton* m_edit;
    wxButton* m_delete;
    StopWordList m_authors;
    StopWordList m_generic;
    StopWordList* m_shown;
    bool m_readOnly;
};

} // namespace qx
