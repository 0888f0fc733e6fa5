#include "app/help_book_ui.h"

#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>

#include "foundation/files/paths.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"
#include "resources/string_table.h"

namespace qx {

CHelpBook::CHelpBook() = default;

CHelpBook::~CHelpBook() = default;

bool CHelpBook::Load(wxWindow* parent)
{
    if (m_controller)
        return true;
    const auto book = GetProgramFolder() / "help" / "quillex.hhp";
    auto controller = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, parent);
    if (!controller->AddBook(wxFileName(FileNameToWx(book)))) {
        MessageBoxById(AFX_IDP_FAILED_INVALID_PATH, {FileNameArg(book)},
                       MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    controller->SetTitleFormat("Quillex 5 Help: %s");
    m_controller = std::move(controller);
    return true;
}

bool CHelpBook::ShowContents(wxWindow* parent)
{
    return Load(parent) && m_controller->DisplayContents();
}

bool CHelpBook::ShowKeyword(wxWindow* parent, const std::string& keyword)
{
    return Load(parent) &&
           m_controller->KeywordSearch(wxString::FromUTF8(keyword), wxHELP_SEARCH_INDEX);
}

bool CHelpBook::ShowTour(wxWindow* parent)
{
    return Load(parent) && m_controller->Display("tour.html");
}

wxWindow* CHelpBook::GetFrame() const
{
    return m_controller ? m_controller->GetFrame() : nullptr;
}

} // namespace qx
