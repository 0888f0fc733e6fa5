// CFileTitleComboBox: a read-only drop-down list of files (output styles, journal and term
// lists, workforms) shown by title, sorted with a leading article ignored, that hands back full
// paths.
//
// Every item keeps the three-line text of MakeFileTitleItemText (sort key, title, path); items
// are kept in the order of those texts (byte order), and the list shows the title of each.
// File names are bytes; they are shown through the text edge's file-name conversion.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <wx/odcombo.h>

namespace qx {

class CFileTitleComboBox : public wxOwnerDrawnComboBox {
public:
    CFileTitleComboBox() = default;
    CFileTitleComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // Takes the place of the parent's control with this id (same id, position, size and sizer
    // slot; the old control is destroyed). False when the parent has no such control.
    bool SubclassItem(wxWindowID id, wxWindow* parent);

    // The extension (with its dot) dropped from the titles shown; empty by default.
    void SetExtension(const std::string& extension) { m_extension = extension; }
    const std::string& GetExtension() const { return m_extension; }

    std::string MakeItemText(const std::filesystem::path& path) const;
    // Adds one item per file found by ForEachFileInFolders.
    void FillWithFiles(const std::string& folders, const std::string& extensions);
    // Inserts the item of the path at its sorted place; answers its index.
    int AddPath(const std::filesystem::path& path);
    // The full path of item index; empty for an index out of range.
    std::filesystem::path GetItemPath(int index) const;
    // Saving: path becomes the selected item's path (unchanged when nothing is selected).
    // Loading: selects the item of path, adding it first when it is not listed.
    void ExchangePath(bool saveAndValidate, std::filesystem::path& path);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;

private:
    std::string m_extension;
    std::vector<std::string> m_itemTexts; // parallel to the control's items
};

} // namespace qx
