/*
 * Fills a choice with the registered sort languages, each item carrying its language ID, so that
 * GetLanguageId reads the ID from the item and does not depend on its position.
 */
#include "database/pages/sort_language_page_ui.h"

#include <wx/choice.h>
#include <wx/sizer.h>

#include "database/collation/language_collator.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

CSortLanguagePage::CSortLanguagePage(wxWindow* parent, int languageId)
    : CSettingsPage(parent, kDialogId)
{
    m_choice = new wxChoice(this, kLanguageId);
    int selected = 0;
    for (int i = 0; i < GetSortLanguageCount(); ++i) {
        const SortLanguage& language = GetSortLanguage(i);
        // The ID itself is stored as the pointer value, so there is nothing to free; GetLanguageId
        // casts it back.
        m_choice->Append(StringTableToWx(language.name),
                         reinterpret_cast<void*>(static_cast<intptr_t>(language.id)));
        if (language.id == languageId)
            selected = i;
    }
    if (m_choice->GetCount() > 0)
        m_choice->SetSelection(selected);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_choice, 0, wxALL, 12);
    SetSizer(top);
}

int CSortLanguagePage::GetLanguageId() const
{
    // Nothing is selected when no languages are registered; the general language then stands in.
    const int item = m_choice->GetSelection();
    if (item == wxNOT_FOUND)
        return kSortLanguageGeneral;
    return static_cast<int>(
        reinterpret_cast<intptr_t>(m_choice->GetClientData(static_cast<unsigned>(item))));
}

} // namespace qx
