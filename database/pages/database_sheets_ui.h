// The property sheets of a database's settings and the dialogs of the database document's
// commands: Configure Duplicates, Configure Sorts, Renumber Database, the target of Copy Marked
// Records, and the Default Database Settings sheet (the "Edit Defaults" button of the Options
// sheet opens it). InstallDatabaseCommandDialogs hands the database document the windows of its
// commands; the program calls it once at start-up.
#pragma once

#include <filesystem>
#include <vector>

#include <wx/propdlg.h>

#include "database/database_command_dialogs.h"
#include "database/db_document.h"
#include "database/db_settings_values.h"
#include "database/pages/settings_page_ui.h"

namespace qx {

// A sheet without an Apply button whose OK saves every page in order; a page that refuses is
// brought to the front and the sheet stays open.
class CDatabaseSettingsSheet : public wxPropertySheetDialog {
public:
    CDatabaseSettingsSheet(wxWindow* parent, unsigned titleId);
    // Makes the page on the sheet's book and adds it as the next tab.
    template <class Page, class... Args> Page* AddSettingsPage(Args&&... args)
    {
        auto* page = new Page(GetBookCtrl(), std::forward<Args>(args)...);
        AddPage(page);
        return page;
    }
    // The buttons and the layout, after the last page. With `apply` the sheet has an Apply
    // button too, which saves every page and then applies each (ApplyPages); the caller
    // applies them after OK.
    void FinishSheet(bool apply = false);
    // Saves every page; false (the refusing page selected) when one refuses.
    bool SavePages();
    void ApplyPages();
    // Shows the page at `index` in front.
    void SelectPage(size_t index);
    template <class Page> Page* FindPage() const
    {
        for (CSettingsPage* page : m_pages)
            if (auto* found = dynamic_cast<Page*>(page))
                return found;
        return nullptr;
    }

private:
    void AddPage(CSettingsPage* page);
    std::vector<CSettingsPage*> m_pages;
};

// Each builds its sheet with the values; Read takes them back after OK.
void BuildConfigureDuplicatesSheet(CDatabaseSettingsSheet& sheet, const DuplicateSettings& values);
void ReadConfigureDuplicatesSheet(const CDatabaseSettingsSheet& sheet, DuplicateSettings& values);
void BuildConfigureSortsSheet(CDatabaseSettingsSheet& sheet, const SortSettings& values);
void ReadConfigureSortsSheet(const CDatabaseSettingsSheet& sheet, SortSettings& values);
void BuildDefaultSettingsSheet(CDatabaseSettingsSheet& sheet,
                               const DefaultDatabaseSettings& values);
void ReadDefaultSettingsSheet(const CDatabaseSettingsSheet& sheet, DefaultDatabaseSettings& values);

// Modal runs; false for Cancel.
bool RunConfigureDuplicates(wxWindow* parent, DuplicateSettings& values);
bool RunConfigureSorts(wxWindow* parent, SortSettings& values);
bool RunRenumberDialog(wxWindow* parent, RenumberSettings& values);
// The database to copy marked records into; a name without extension gets ".qdt".
bool ChooseCopyTarget(wxWindow* parent, std::filesystem::path& target);
// The Default Database Settings sheet over the "Database Settings" values; OK writes them.
bool RunDefaultDatabaseSettings(wxWindow* parent);

// The windows above, parented to the application's top window, as the database commands'
// dialogs (database_services.h); the members the windows of other folders give (new group
// name, clipboard trim) stay empty.
DatabaseCommandDialogs MakeDatabaseCommandDialogs();

} // namespace qx
