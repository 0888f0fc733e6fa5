// CInsertSymbolDlg: picks a character 32-255 of a screen font, in one of the font's character
// sets, from a 28 x 8 grid and hands it to a callback without closing, so several symbols go
// in one after the other. Opened modally (F7) with the font of the target control's
// selection; after an insert, Enter closes the dialog.
//
// Codes the set leaves undefined are drawn empty and are never inserted.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/window/font_settings.h"

class wxButton;
class wxChoice;
class wxStaticText;

namespace qx {

class CPaigeEdit;
class SymbolGrid;

class CInsertSymbolDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3153;
    static constexpr int kFaceId = 2119;
    static constexpr int kSubsetLabelId = 2124;
    static constexpr int kSubsetId = 2123;
    static constexpr int kGridId = 2182;
    // The Insert command is 33884; window ids stay below 32767, so its button takes the
    // command's low 15 bits.
    static constexpr int kInsertCommand = 33884;
    static constexpr int kInsertId = kInsertCommand & 0x7FFF;

    // Receives the character (one byte in `charSet`), the face and the set.
    using InsertCallback = std::function<void(const std::string& character, const std::string& face,
                                              std::uint8_t charSet)>;

    // `initial` presets the face (made plain) and the set.
    CInsertSymbolDlg(const LogFont& initial, InsertCallback callback, wxWindow* parent = nullptr);

    // For tests and callers: the face and subset chosen, and the grid cell selected (-1 none).
    void SelectFace(const std::string& face);
    bool SelectSubset(std::uint8_t charSet);
    std::string GetSelectedFace() const;
    std::uint8_t GetSelectedCharset() const;
    void SelectCode(int code);
    int GetSelectedCode() const;
    bool IsSubsetShown() const;
    // Insert: calls the callback for the selected code; nothing without one or for an
    // undefined code.
    void InsertSelected();

private:
    void FillSubsets(const std::string& face, std::uint8_t charSet);
    void UpdateGridFont();

    wxChoice* m_face;
    wxStaticText* m_subsetLabel;
    wxChoice* m_subset;
    SymbolGrid* m_grid;
    wxButton* m_insert;
    wxButton* m_close;
    InsertCallback m_callback;
};

// The callback every caller passes: the symbol's face and set go to the target's selection,
// then the character replaces it.
void InsertSymbolCallback(const std::string& character, const std::string& face,
                          std::uint8_t charSet, CPaigeEdit* target);

// Runs the dialog modally over `parent`, preset with the target's selection font; each symbol
// chosen goes into `target`.
void RunInsertSymbolDialog(CPaigeEdit& target, wxWindow* parent);

} // namespace qx
