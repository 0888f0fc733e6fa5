// The dialogs of the list window: Edit Term (term and note), Edit Journal (title,
// abbreviation and note), each field a styled-text box of at most 255 characters whose first
// field may not stay empty; and the list font (face and size of the grid).
#pragma once

#include <array>
#include <string>

#include <wx/dialog.h>

#include "database/lists/list_entry.h"
#include "foundation/window/font_settings.h"

class wxComboBox;

namespace qx {

class CPaigeEdit;

inline constexpr int kListEntryFieldLength = 255;

class CListEntryDlg : public wxDialog {
public:
    static constexpr int kFirstFieldId = 2100; // 2101, 2102 follow

    // A journal list's dialog has three fields, a term list's two.
    CListEntryDlg(wxWindow* parent, bool journal);

    // Loads the fields from the entry; on OK the entry receives them.
    void SetEntry(const ListEntry& entry);
    const ListEntry& GetEntry() const { return m_entry; }
    CPaigeEdit* Field(int index) const { return m_fields[static_cast<size_t>(index)]; }

    // OK: the fields (cut at 255 characters) into the entry; with an empty first field the
    // warning is shown and the dialog stays open (false).
    bool TransferDataFromWindow() override;

private:
    bool m_journal;
    std::array<CPaigeEdit*, 3> m_fields{};
    ListEntry m_entry;
};

// Runs the entry dialog on `entry`; true (entry filled) on OK.
bool RunListEntryDialog(wxWindow* parent, bool journal, ListEntry& entry);

class CListFontDlg : public wxDialog {
public:
    static constexpr int kFaceId = 2119;
    static constexpr int kSizeId = 2125;

    CListFontDlg(wxWindow* parent, const std::string& face, int points);
    std::string GetFace() const;
    // 2 to 72; 0 when the box holds no such number.
    int GetPoints() const;
    wxComboBox* FaceBox() const { return m_face; }
    wxComboBox* SizeBox() const { return m_size; }
    bool TransferDataFromWindow() override;

private:
    wxComboBox* m_face = nullptr;
    wxComboBox* m_size = nullptr;
};

} // namespace qx
