/*
 * Provides what the internet search windows share: the template and frame registration, the tab
 * with its search pane above the record list, the search toolbar and the two save dialogs.
 * InstallInternetSearchKind runs first for a kind; OpenInternetSearchKind then finds the template
 * by its id, creates the document, opens its temporary database and only afterwards builds the
 * frame and its views. The tab shows the search bar and offers its two views for commands while it
 * is active. On release it stores the divider position and stops the search.
 */
#include "app/internet_search/inet_search_frame_ui.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "app/database_window/record_list_view_ui.h"
#include "app/internet_search/inet_search_doc.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/internet_search/inet_search_view_ui.h"
#include "database/db_header.h"
#include "exchange/internet_search/internet_options.h"
#include "foundation/file_doc_template.h"
#include "foundation/file_header.h"
#include "foundation/file_kind_folders.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/doc_manager.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"

namespace qx {

namespace {

const std::vector<unsigned> kSearchBarButtons = {ID_INET_NEW_SEARCH,    ID_INET_NEW_ITEM,
                                                 ID_INET_DELETE_ITEM,   ID_INET_INSERT_TERM,
                                                 ID_INET_EXPRESSIONS,   0,
                                                 ID_INET_CLEAR_RESULTS, 0,
                                                 ID_INET_SEARCH,        ID_INET_PAUSE,
                                                 ID_INET_RESUME,        ID_INET_STOP};

// The search windows' template: never chosen to open a file the user names.
class CInetSearchTemplate : public CFileDocTemplate {
public:
    using CFileDocTemplate::CFileDocTemplate;
    // A document already open still matches its path; any other answer from the base class becomes
    // noAttempt, so the manager does not pick this template for a database file.
    Confidence MatchDocType(const std::filesystem::path& path, CDocument*& match) override
    {
        const Confidence confidence = CFileDocTemplate::MatchDocType(path, match);
        return confidence == yesAlreadyOpen ? confidence : noAttempt;
    }
};

CFileDocTemplate* FindTemplate(CDocManager& manager, unsigned templateId)
{
    for (const auto& tmpl : manager.GetTemplates())
        if (tmpl->GetResourceId() == templateId)
            return dynamic_cast<CFileDocTemplate*>(tmpl.get());
    return nullptr;
}

int AskSaveResults()
{
    wxMessageDialog dialog(wxTheApp->GetTopWindow(),
                           wxS("Save search results?\n\nThe records downloaded during this "
                               "session ") "will be discarded when this window is closed. If you "
                                           "would like to "
                                           "keep any of these records, you need to either save "
                                           "them to a new "
                                           "database or copy them to an existing database.",
                           wxTheApp->GetAppDisplayName(), wxYES_NO | wxCANCEL | wxICON_QUESTION);
    dialog.SetYesNoCancelLabels(wxS("&Save"), wxS("&Discard"), wxS("Cancel"));
    switch (dialog.ShowModal()) {
    case wxID_YES:
        return IDYES;
    case wxID_NO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

bool ChooseTargetDatabase(std::filesystem::path& target)
{
    // No overwrite prompt is requested: an existing database is a valid target, since the records
    // are copied into it.
    wxFileDialog dialog(wxTheApp->GetTopWindow(), wxS("Save search results"),
                        FileNameToWx(StartFolderOfKind(FileKind::Database)), wxEmptyString,
                        wxS("Databases (*.qdt)|*.qdt"), wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    target = WxToFileName(dialog.GetPath());
    // A bare name gets the extension, so results becomes results.qdt; a name that has one is left
    // as it is.
    if (target.extension().empty())
        target += ".qdt";
    return true;
}

} // namespace

CInetSearchDoc::Dialogs SearchWindowDialogs()
{
    return {&AskSaveResults, &ChooseTargetDatabase};
}

CInetSearchTab::CInetSearchTab(DBDatabaseFrame& frame, int helpId)
    : DBTabPage(frame), m_helpId(helpId)
{
}

bool CInetSearchTab::CreateViews()
{
    auto& doc = static_cast<CInetSearchDoc&>(Frame().GetDocument());
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_LIVE_UPDATE | wxSP_3DSASH);
    m_splitter->SetMinimumPaneSize(FromDIP(40));
    // The derived tab decides which view fills the pane; this virtual call would not reach it from
    // the constructor.
    m_searchView = CreateSearchView(m_splitter, doc);
    m_listView = new DBRecordListView(m_splitter, doc);
    // Until the user moves the divider the pane shows its first three rows and the status line
    // whole; the rest scroll.
    const int stored = InternetPaneHeightSetting().Get();
    // Zero or less counts as no stored height. At 100% scaling a stored 25 is raised to 40, a
    // stored 200 is used as it is, and 0 gives 176.
    const int height = stored > 0 ? stored : FromDIP(176);
    m_splitter->SplitHorizontally(m_searchView, m_listView, std::max(height, FromDIP(40)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);
    Frame().AttachView(m_searchView, doc);
    Frame().AttachView(m_listView, doc);
    m_listView->SetRecordSet(&doc.GetAllRecords());
    Remember(m_searchView, m_searchView);
    return true;
}

void CInetSearchTab::OnTabActivated()
{
    m_listView->OnTabActivated();
    Frame().SetHelpId(m_helpId);
    Frame().ShowBar(ID_INET_SEARCH_BAR);
    Frame().AddCommandView(m_searchView);
    Frame().AddCommandView(m_listView);
    DBTabPage::OnTabActivated();
}

bool CInetSearchTab::OnTabDeactivated()
{
    m_listView->OnTabDeactivated();
    Frame().RemoveCommandView(m_searchView);
    Frame().RemoveCommandView(m_listView);
    Frame().HideBar(ID_INET_SEARCH_BAR);
    return DBTabPage::OnTabDeactivated();
}

void CInetSearchTab::ReleaseDocument()
{
    // The position is read while the splitter still has both panes; an unsplit one has no divider
    // to store.
    if (m_splitter->IsSplit())
        InternetPaneHeightSetting().Set(m_splitter->GetSashPosition());
    // The search is stopped before the list gives up the document, so that no further records
    // arrive for it.
    m_searchView->StopSearch();
    m_listView->ReleaseDocument();
}

CInetSearchFrame::CInetSearchFrame(wxAuiMDIParentFrame* parent, CInetSearchDoc& doc)
    : DBDatabaseFrame(parent, doc)
{
}

bool CInetSearchFrame::CreateToolBars()
{
    return DBDatabaseFrame::CreateToolBars() &&
           AddToolBar(ID_INET_SEARCH_BAR, kSearchBarButtons, false) != nullptr;
}

void InstallInternetSearchKind(WxFrameFactory& factory, CDocManager& manager, unsigned templateId,
                               const char* title, const char* frameClass, InetFrameMaker makeFrame)
{
    // A repeated call for the same id adds no second template. The lambda keeps the title pointer
    // itself, so the string must live as long as the template, as a literal does.
    if (!FindTemplate(manager, templateId))
        manager.AddDocTemplate(std::make_unique<CInetSearchTemplate>(
            templateId, std::string(title) + "\n\n\n\n\n\n",
            [title] { return new CInetSearchDoc(title); }, frameClass, nullptr, kDatabaseFileKind,
            kDatabaseVersion));
    factory.RegisterFrameClass(
        frameClass,
        [makeFrame](wxAuiMDIParentFrame* parent, CDocTemplate&, CDocument& doc) -> CMDIChildFrame* {
            auto* search = dynamic_cast<CInetSearchDoc*>(&doc);
            if (!search)
                return nullptr;
            CInetSearchFrame* frame = makeFrame(parent, *search);
            // A frame whose content fails is destroyed here, so the caller gets either a complete
            // frame or null.
            if (!frame->CreateFrameContent()) {
                frame->DestroyFrame();
                return nullptr;
            }
            return frame;
        });
}

CInetSearchDoc* OpenInternetSearchKind(CDocManager& manager, unsigned templateId)
{
    CFileDocTemplate* tmpl = FindTemplate(manager, templateId);
    if (!tmpl)
        return nullptr;
    auto* doc = dynamic_cast<CInetSearchDoc*>(tmpl->CreateNewDocument());
    if (!doc)
        return nullptr;
    const bool autoDelete = doc->m_bAutoDelete;
    // While auto-delete is off, a frame that fails to build does not delete the document with it,
    // so doc stays valid for the clean-up below.
    doc->m_bAutoDelete = false;
    bool opened = false;
    try {
        opened = doc->OpenTemporaryDatabase();
    } catch (const CException& e) {
        tell(e.GetErrorMessage(), MB_ICONEXCLAMATION);
    }
    CFrame* frame = opened ? tmpl->CreateNewFrame(*doc) : nullptr;
    // The flag is restored before closing, so that OnCloseDocument can dispose of the document.
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        doc->OnCloseDocument();
        return nullptr;
    }
    // The views get their first update only now, with the database open and the frame complete.
    tmpl->InitialUpdateFrame(*frame, doc, true);
    return doc;
}

} // namespace qx
