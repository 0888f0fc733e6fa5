// The base of the database settings pages: a panel in a property sheet that loads its values
// when built and hands them back on OK. SavePage checks what was typed; a page that refuses has
// said why (through the prompt service) and the sheet stays open on it.
#pragma once

#include <wx/panel.h>

namespace qx {

class CSettingsPage : public wxPanel {
public:
    CSettingsPage(wxWindow* parent, int dialogId) : wxPanel(parent, dialogId) {}
    // False after a message when a value cannot be taken; the page focuses it.
    virtual bool SavePage() { return true; }
    // A sheet with an Apply button: the page's values take effect (after SavePage accepted
    // them), on Apply and on OK.
    virtual void Apply() {}
    // The title of the page's tab.
    virtual wxString GetPageTitle() const = 0;
};

} // namespace qx
