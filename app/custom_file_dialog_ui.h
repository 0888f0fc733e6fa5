// CCustomFileDialog: the file dialog of the Open command. It adds a "Read only" box whose
// state the caller reads after OK, and can give the OK button a text of the caller's choice.
#pragma once

#include <memory>

#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>

namespace qx {

class CCustomFileDialog : public wxFileDialog {
public:
    // `showReadOnly` adds the box, `readOnly` ticks it at first; `okText` (may be empty: the
    // standard label) replaces the OK button's label.
    CCustomFileDialog(wxWindow* parent, const wxString& title, const wxString& defaultDir,
                      const wxString& defaultFile, const wxString& wildcard, long style,
                      bool showReadOnly, bool readOnly, const wxString& okText);
    ~CCustomFileDialog() override;

    // After OK: whether the box was ticked.
    bool IsReadOnlyChosen() const { return m_readOnly; }
    const wxString& GetOkText() const { return m_okText; }

private:
    class Hook;
    std::unique_ptr<Hook> m_hook;
    wxString m_okText;
    bool m_readOnly;
};

} // namespace qx
