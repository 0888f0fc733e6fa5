// CSortLanguagePage ("International Settings"): the sort language of a database, chosen among
// the registered languages. An unknown id shows the first language.
#pragma once

#include "database/pages/settings_page_ui.h"

class wxChoice;

namespace qx {

class CSortLanguagePage : public CSettingsPage {
public:
    static constexpr int kDialogId = 3126;
    static constexpr int kLanguageId = 2293;

    CSortLanguagePage(wxWindow* parent, int languageId);
    wxString GetPageTitle() const override { return wxS("International Settings"); }

    // The chosen language's id; 1 without a selection.
    int GetLanguageId() const;
    wxChoice* GetChoice() const { return m_choice; }

private:
    wxChoice* m_choice;
};

} // namespace qx
