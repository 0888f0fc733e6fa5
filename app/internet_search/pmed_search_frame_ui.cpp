/*
 * Assembles the PubMed search window out of the shared search window parts: the registered frame
 * maker builds the frame, the frame's CreateTabs adds the search tab, and the tab creates the
 * PubMed view. Installing has to come before opening, since both work through the same template
 * id.
 */
#include "app/internet_search/pmed_search_frame_ui.h"

#include "app/doc_template_ids.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/internet_search/pmed_search_view_ui.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

namespace {

constexpr const char* kPubMedFrameClass = "CPmedSearchFrame";
constexpr const char* kPubMedTitle = "PubMed Search";

} // namespace

CPmedSearchTab::CPmedSearchTab(DBDatabaseFrame& frame) : CInetSearchTab(frame, kHelpPubMedSearch) {}

// The downcast relies on CreateSearchView below, which makes no other kind of view; the result is
// null while the base tab has none.
CPmedSearchView* CPmedSearchTab::GetSearchView() const
{
    return static_cast<CPmedSearchView*>(GetInetSearchView());
}

CInetSearchView* CPmedSearchTab::CreateSearchView(wxWindow* parent, CInetSearchDoc& doc)
{
    return new CPmedSearchView(parent, doc);
}

CPmedSearchFrame::CPmedSearchFrame(wxAuiMDIParentFrame* parent, CInetSearchDoc& doc)
    : CInetSearchFrame(parent, doc)
{
}

bool CPmedSearchFrame::CreateTabs()
{
    // Added ahead of the common tabs, so that it is the window's first tab.
    auto* search = new CPmedSearchTab(*this);
    if (!AddPage(search, Utf8ToWx(kPubMedTitle)))
        return false;
    return CreateCommonTabs();
}

void InstallPubMedSearchWindow(WxFrameFactory& factory, CDocManager& manager)
{
    InstallInternetSearchKind(factory, manager, kPubMedSearchTemplateId, kPubMedTitle,
                              kPubMedFrameClass,
                              [](wxAuiMDIParentFrame* parent, CInetSearchDoc& doc) {
                                  return new CPmedSearchFrame(parent, doc);
                              });
}

CInetSearchDoc* OpenPubMedSearchWindow(CDocManager& manager)
{
    return OpenInternetSearchKind(manager, kPubMedSearchTemplateId);
}

} // namespace qx
