/*
 * Shows the duplicate detection settings as a check list plus four check boxes and turns them back
 * into a DuplicateSettings value. A list entry is known only by its position, which
 * DuplicateEntryToCode and DuplicateCodeToEntry translate to and from the stored field codes. The
 * constructor builds the controls and fills them through SetOptions; GetOptions reads them afresh
 * on each call.
 */
#include "database/pages/duplicates_page_ui.h"

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/sizer.h>

#include "database/fields/workform_list.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "resources/strings_database_document.h"

namespace qx {

CDuplicatesPage::CDuplicatesPage(wxWindow* parent, const DuplicateSettings& values)
    : CSettingsPage(parent, kDialogId)
{
    wxArrayString entries;
    // The role lines must stay ahead of the field lines: inserting or reordering entries would
    // shift the positions and make checks stand for other codes.
    for (const std::string& line : LoadResourceLines(IDS_DUPLICATE_ROLES))
        entries.Add(StringTableToWx(line));
    for (const std::string& line : FieldPickerLines(*TheWorkformList().GetDefaultDefinition()))
        entries.Add(StoredToWx(line));
    m_list = new wxCheckListBox(this, kListId, wxDefaultPosition, wxSize(-1, 220), entries);
    m_lastNameOnly =
        new wxCheckBox(this, kLastNameOnlyId, wxS("For &authors, include just the last name"));
    m_yearOnly = new wxCheckBox(this, kYearOnlyId, wxS("F&or dates, include just the year"));
    m_discard = new wxCheckBox(this, kDiscardId, wxS("&Discard duplicates when importing"));
    m_warn = new wxCheckBox(this, kWarnId, wxS("&Warn about duplicates when saving new records"));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_list, 1, wxEXPAND | wxALL, 12);
    for (wxCheckBox* box : {m_lastNameOnly, m_yearOnly, m_discard, m_warn})
        top->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizer(top);
    SetOptions(values);
}

DuplicateSettings CDuplicatesPage::GetOptions() const
{
    DuplicateSettings values;
    DuplicateOptions& options = values.options;
    // Checked entries are packed without gaps: if only entries 0 and 3 are checked, their codes
    // land in neighbouring slots, entry 0 first. The second bound keeps positions beyond the known
    // entries away from the code conversion.
    for (unsigned entry = 0; entry < m_list->GetCount() && entry < kDuplicateEntryCount; ++entry)
        if (m_list->IsChecked(entry))
            options.fieldCodes[static_cast<size_t>(options.fieldCount++)] =
                DuplicateEntryToCode(static_cast<int>(entry));
    options.lastNameOnly = m_lastNameOnly->GetValue() ? 1 : 0;
    options.yearOnly = m_yearOnly->GetValue() ? 1 : 0;
    values.discardWhenImporting = m_discard->GetValue();
    values.warnWhenSaving = m_warn->GetValue();
    return values;
}

void CDuplicatesPage::SetOptions(const DuplicateSettings& values)
{
    // Old checks are cleared first, since the method may run on a page that is already filled and
    // the loop below only adds checks.
    for (unsigned entry = 0; entry < m_list->GetCount(); ++entry)
        m_list->Check(entry, false);
    const DuplicateOptions& options = values.options;
    // The stored count is capped at kMaxDuplicateFields so that a larger one cannot read past the
    // array. The order of the keys is not kept: they come back from GetOptions in list order.
    for (int32_t i = 0; i < options.fieldCount && i < kMaxDuplicateFields; ++i) {
        const int entry = DuplicateCodeToEntry(options.fieldCodes[static_cast<size_t>(i)]);
        if (entry >= 0 && static_cast<unsigned>(entry) < m_list->GetCount())
            m_list->Check(static_cast<unsigned>(entry), true);
    }
    m_lastNameOnly->SetValue(options.lastNameOnly != 0);
    m_yearOnly->SetValue(options.yearOnly != 0);
    m_discard->SetValue(values.discardWhenImporting);
    m_warn->SetValue(values.warnWhenSaving);
}

} // namespace qx
