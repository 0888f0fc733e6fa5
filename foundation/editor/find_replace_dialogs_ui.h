// "Find" and "Replace", the editor's find dialogs. Both show the process-wide find state and
// histories (find_replace.h). Find ends with the button pressed and hands the request to the
// control; Replace stays open and asks its handler (the control) for each button, moving itself
// off the match it shows.
#pragma once

#include <functional>

#include <wx/dialog.h>

#include "foundation/editor/find_replace.h"

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxRadioButton;

namespace qx {

class CKxFindDlg : public wxDialog {
public:
    CKxFindDlg(wxWindow* parent, const CKxFindState& state);

    // The state with the dialog's values (after a button).
    const CKxFindState& GetState() const { return m_state; }
    wxComboBox* GetFindBox() const { return m_find; }
    wxCheckBox* GetWholeWordBox() const { return m_wholeWord; }
    wxCheckBox* GetMatchCaseBox() const { return m_matchCase; }
    // Find Next (kFindNextId) or Mark All (kMarkAllId): takes the values and answers the code
    // the dialog ends with: the button, or wxID_CANCEL for an empty find text.
    int TakeValues(int id);

private:
    CKxFindState m_state;
    wxComboBox* m_find = nullptr;
    wxCheckBox* m_wholeWord = nullptr;
    wxCheckBox* m_matchCase = nullptr;
};

class CKxReplaceDlg : public wxDialog {
public:
    // Runs a button (kFindNextId, kReplaceId, kReplaceAllId) with the dialog's values and
    // scope; true when something was found (or replaced).
    using Handler = std::function<bool(int button, const CKxFindState& state, bool scopeSelection)>;

    CKxReplaceDlg(wxWindow* parent, const CKxFindState& state, bool hasSelection,
                  bool scopeSelection, Handler handler);

    const CKxFindState& GetState() const { return m_state; }
    bool IsScopeSelection() const;
    // What the buttons do: the values go to the state and histories, the handler runs, and the
    // buttons are updated (answers the handler's result).
    bool PressButton(int id);
    // Enables the buttons for the scope and makes `defaultId` the default one.
    void UpdateButtons(int defaultId);

    wxComboBox* GetFindBox() const { return m_find; }
    wxComboBox* GetReplaceBox() const { return m_replace; }
    wxRadioButton* GetWholeFileButton() const { return m_wholeFile; }
    wxRadioButton* GetSelectionButton() const { return m_selection; }
    wxButton* GetButton(int id) const;
    int GetDefaultId() const { return m_defaultId; }

private:
    void TakeValues();

    CKxFindState m_state;
    Handler m_handler;
    wxComboBox* m_find = nullptr;
    wxComboBox* m_replace = nullptr;
    wxCheckBox* m_wholeWord = nullptr;
    wxCheckBox* m_matchCase = nullptr;
    wxRadioButton* m_wholeFile = nullptr;
    wxRadioButton* m_selection = nullptr;
    wxButton* m_findNext = nullptr;
    wxButton* m_replaceOne = nullptr;
    wxButton* m_replaceAll = nullptr;
    wxButton* m_cancel = nullptr;
    int m_defaultId = kFindNextId;
};

} // namespace qx
