// CKxEditOptionsDlg: "Editor Options", where the user edits a copy of the editor's settings:
// the font (fixed-pitch faces only), the tab size (1 to 20), auto-indent, keyword case,
// syntax colouring, and the colour, bold and italic of each colour class. The caller applies
// the copy after OK.
#pragma once

#include <wx/dialog.h>

#include "foundation/editor/editor_settings.h"

class wxBitmapComboBox;
class wxCheckBox;
class wxListBox;
class wxSpinCtrl;
class wxStaticText;

namespace qx {

class CKxEditOptionsDlg : public wxDialog {
public:
    CKxEditOptionsDlg(wxWindow* parent, const KxEditorSettings& settings);

    // The edited settings (after OK).
    const KxEditorSettings& GetSettings() const { return m_settings; }
    bool TransferDataFromWindow() override;

    // Replaces the font as the font chooser does after OK.
    void SetEditorFont(const std::string& face, int height);

    // For tests, the controls as the user reaches them.
    wxListBox* GetClassList() const { return m_classes; }
    wxBitmapComboBox* GetColourBox() const { return m_colour; }
    wxCheckBox* GetBoldBox() const { return m_bold; }
    wxCheckBox* GetItalicBox() const { return m_italic; }
    wxCheckBox* GetColouringBox() const { return m_colouring; }
    wxCheckBox* GetKeywordCaseBox() const { return m_keywordCase; }
    wxSpinCtrl* GetTabSizeBox() const { return m_tabSize; }
    wxStaticText* GetFontSample() const { return m_sample; }
    // What the handlers do when the user changes a control.
    void OnClassSelChange();
    void OnColourSelected();
    void OnColouringClicked();

private:
    void UpdateFontSample();
    void ChooseFont();
    KxColorClass* SelectedClass();

    KxEditorSettings m_settings;
    wxStaticText* m_sample = nullptr;
    wxBitmapComboBox* m_colour = nullptr;
    wxCheckBox* m_bold = nullptr;
    wxCheckBox* m_italic = nullptr;
    wxListBox* m_classes = nullptr;
    wxCheckBox* m_autoIndent = nullptr;
    wxCheckBox* m_keywordCase = nullptr;
    wxCheckBox* m_colouring = nullptr;
    wxSpinCtrl* m_tabSize = nullptr;
};

// Runs the dialog on `settings`; true after OK (settings replaced by the edited ones).
bool RunEditOptionsDialog(wxWindow* parent, KxEditorSettings& settings);

} // namespace qx
