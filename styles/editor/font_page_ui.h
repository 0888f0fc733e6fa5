// CFontDlg (dialog 3152 "Font && Size"): the face, size, bold, italic, underline and position
// of a selection, and the default face and size of the view it is in. The page edits a copy of
// FontSheetData: an empty face or a size of 0 leaves the selection's own, a mixed check box
// leaves that format. RunFontPage shows it alone in the "Font Properties" sheet; the owner
// applies the values after OK.
#pragma once

#include <array>

#include "database/pages/settings_page_ui.h"
#include "styles/editor/text_attribute_rules.h"

class wxCheckBox;
class wxComboBox;
class wxRadioButton;

namespace qx {

class CPaigeEdit;

class CFontDlg : public CSettingsPage {
public:
    static constexpr int kDialogId = 3152;
    static constexpr int kBoldId = 2117;
    static constexpr int kItalicId = 2118;
    static constexpr int kFaceId = 2120;
    static constexpr int kDefaultFaceId = 2121;
    static constexpr int kNormalId = 2122;
    static constexpr int kSizeId = 2126;
    static constexpr int kDefaultSizeId = 2127;
    static constexpr int kSubscriptId = 2128;
    static constexpr int kSuperscriptId = 2129;
    static constexpr int kUnderlineId = 2130;

    CFontDlg(wxWindow* parent, const FontSheetData& values);
    // The tab shows "Font & Size": "&&" is a literal ampersand in a tab title.
    wxString GetPageTitle() const override { return wxS("Font && Size"); }
    // Refuses a size that is not a whole number from 1 to 1638 (the selection's may be empty).
    bool SavePage() override;
    // The page's values; call after SavePage accepted them.
    void Read(FontSheetData& values) const;

    wxComboBox* GetFaceCombo() const { return m_face; }
    wxComboBox* GetSizeCombo() const { return m_size; }
    wxComboBox* GetDefaultFaceCombo() const { return m_defaultFace; }
    wxComboBox* GetDefaultSizeCombo() const { return m_defaultSize; }
    wxCheckBox* GetBoldBox() const { return m_styles[0]; }
    wxCheckBox* GetItalicBox() const { return m_styles[1]; }
    wxCheckBox* GetUnderlineBox() const { return m_styles[2]; }
    // The radio button of position 0 normal, 1 superscript, 2 subscript.
    wxRadioButton* GetPositionButton(int position) const;

private:
    wxComboBox* m_face;
    wxComboBox* m_size;
    wxComboBox* m_defaultFace;
    wxComboBox* m_defaultSize;
    std::array<wxCheckBox*, 3> m_styles{};
    std::array<wxRadioButton*, 3> m_positions{};
};

// The "Font Properties" sheet with the page over `values`; true with the new values after OK.
bool RunFontPage(wxWindow* parent, FontSheetData& values);

// The face, size, formats and position of the selection of `editor` into `values` (the
// default face and size are left as they are).
void ReadSelectionFont(CPaigeEdit& editor, FontSheetData& values);
// Gives the selection of `editor` the face, size, formats and position of `values` (an empty
// face or a size of 0 leaves the selection's own), as undo steps of the control.
void ApplySelectionFont(CPaigeEdit& editor, const FontSheetData& values);

} // namespace qx
