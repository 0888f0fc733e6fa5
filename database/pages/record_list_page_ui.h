// DBRecordListLayoutDlg ("Record List"): the font of every record list and, for each of the
// six columns of the database's record list layout, whether it is shown, its heading (at most
// 31 characters) and the field it shows. The font is the application's ("Font Name" and
// "Font Size" of "Record List Options"); the columns are the layout's (ReadLayout,
// WriteLayout), whose widths the page leaves alone.
//
// A column's heading and field are enabled only while it is shown, and the sheet's OK button
// only while some column is.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "database/lists/record_list_layout.h"
#include "database/pages/settings_page_ui.h"

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxTextCtrl;

namespace qx {

// The size a typed font size text gives, or 0 when it is not a whole number from 6 to 72.
int ParseRecordListFontSize(const std::string& text);
inline constexpr int kMinListFontSize = 6;
inline constexpr int kMaxListFontSize = 72;

class DBRecordListLayoutDlg : public CSettingsPage {
public:
    static constexpr int kDialogId = 3121;
    static constexpr int kFaceId = 2119;
    static constexpr int kSizeId = 2125;
    static constexpr int kFirstShownId = 2058;
    static constexpr int kFirstHeadingId = 2139;
    static constexpr int kFirstFieldId = 2089;

    // Called when the sheet applies (Apply Now or OK), after SavePage accepted the page.
    using ApplyTarget = std::function<void(DBRecordListLayoutDlg&)>;

    explicit DBRecordListLayoutDlg(wxWindow* parent, ApplyTarget target = {});
    wxString GetPageTitle() const override { return wxS("Record List"); }
    // Refuses a font size that is not a number from 6 to 72 (the size combo is focused).
    bool SavePage() override;
    void Apply() override;

    // The font settings and the layout's shown flags, headings and codes.
    void ReadLayout(const RecordListLayout& layout);
    // Writes "Font Name" and "Font Size" at once and the page's shown flags, headings and
    // codes into the layout (a field left unchosen keeps its code).
    void WriteLayout(RecordListLayout& layout) const;

    bool AnyColumnShown() const;
    wxCheckBox* GetShownBox(int column) const { return m_shown.at(static_cast<size_t>(column)); }
    wxTextCtrl* GetHeadingEdit(int column) const
    {
        return m_headings.at(static_cast<size_t>(column));
    }
    wxChoice* GetFieldChoice(int column) const { return m_fields.at(static_cast<size_t>(column)); }
    wxComboBox* GetFaceCombo() const { return m_face; }
    wxComboBox* GetSizeCombo() const { return m_size; }

private:
    // Enables a column's heading and field by its check box, and the sheet's OK button.
    void UpdateColumn(int column);
    void UpdateOkButton();

    ApplyTarget m_target;
    wxComboBox* m_face;
    wxComboBox* m_size;
    std::array<wxCheckBox*, kLayoutColumns> m_shown{};
    std::array<wxTextCtrl*, kLayoutColumns> m_headings{};
    std::array<wxChoice*, kLayoutColumns> m_fields{};
    // The codes the page was filled with: a field combo left without a choice keeps its code.
    std::array<uint32_t, kLayoutColumns> m_codes{};
    int m_fontSize = 0;
};

} // namespace qx
