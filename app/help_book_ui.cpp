#include "app/help_book_ui.h"

#include <algorithm>
#include <wx/html/helpctrl.h>

#include <wx/display.h>
#include <wx/html/helpfrm.h>

#include "app/help_topics.h"
#include "foundation/files/paths.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"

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
        MessageBoxById(framework_msg::kFailedInvalidPath, {FileNameArg(book)},
                       MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    controller->SetTitleFormat(wxS("Quillex 5 Help: %s"));
    m_controller = std::move(controller);
    return true;
}

bool CHelpBook::Shown(bool displayed)
{
    // The viewer's own first size (about 700x480) cuts the contents tree and the page side by
    // side; give it a readable share of the screen the first time it opens.
    wxWindow* frame = GetFrame();
    if (displayed && frame && !m_sized) {
        const wxRect area = wxDisplay(frame).GetClientArea();
        frame->SetSize(
            wxSize(std::min(area.width * 3 / 4, 1100), std::min(area.height * 4 / 5, 800)));
        frame->Centre(wxBOTH);
        m_sized = true;
    }
    return displayed;
}

bool CHelpBook::ShowContents(wxWindow* parent)
{
    return Load(parent) && Shown(m_controller->DisplayContents());
}

bool CHelpBook::ShowKeyword(wxWindow* parent, const std::string& keyword)
{
    return Load(parent) &&
           Shown(m_controller->KeywordSearch(Utf8ToWx(keyword), wxHELP_SEARCH_INDEX));
}

bool CHelpBook::ShowContext(wxWindow* parent, unsigned context)
{
    // A window's help context is its help id or its template's resource id.
    std::string page = HelpPageForHelpId(static_cast<int>(context));
    if (page.empty())
        page = HelpPageForTemplate(context);
    return ShowPage(parent, page);
}

bool CHelpBook::ShowPage(wxWindow* parent, const std::string& page)
{
    if (page.empty())
        return ShowContents(parent);
    return Load(parent) && Shown(m_controller->Display(Utf8ToWx(page)));
}

bool CHelpBook::ShowTour(wxWindow* parent)
{
    return Load(parent) && Shown(m_controller->Display(wxS("tour.html")));
}

wxWindow* CHelpBook::GetFrame() const
{
    return m_controller ? m_controller->GetFrame() : nullptr;
}

} // namespace qx
