// Who hears that the Internet options changed: the open remote-search documents, and no other.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/options/internet_options_hint.h"
#include "platform/docview/doc_manager.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/view.h"

namespace qx {
namespace {

// Checks that `NotifyInternetOptionsChanged` walks from the manager through its templates and
// their documents to the views. Each document gets one `HintLog`, which records the hints that
// arrive through `OnUpdate`. Index 0 is the database document, which must hear nothing, and the
// others must hear the hint once.
struct HintLog : CView {
    void OnUpdate(CView*, uint32_t hint, CObject*) override { hints.push_back(hint); }
    std::vector<uint32_t> hints;
};

TEST(InternetOptionsHint, ReachesTheViewsOfEveryOpenRemoteSearchDocumentOnly)
{
    // Declared first so that it outlives the documents and views registered with it.
    CDocManager manager;
    std::vector<std::unique_ptr<CDocument>> documents;
    std::vector<std::unique_ptr<HintLog>> views;
    // Database (129), internet search (137) with two open searches, PubMed search (138).
    for (unsigned id :
         {129u, kInternetSearchTemplateId, kInternetSearchTemplateId, kPubMedSearchTemplateId}) {
        CDocTemplate* tmpl = nullptr;
        for (const auto& t : manager.GetTemplates())
            if (t->GetResourceId() == id)
                tmpl = t.get();
        // The id 137 comes up twice. The second time its template is found, so both documents hang
        // on one template.
        if (!tmpl) {
            manager.AddDocTemplate(std::make_unique<CDocTemplate>(id, "\nThing\n\n\n.qdt\n",
                                                                  [] { return new CDocument; }));
            tmpl = manager.GetTemplates().back().get();
        }
        documents.push_back(std::make_unique<CDocument>());
        documents.back()->m_bAutoDelete = false; // the test owns it
        tmpl->AddDocument(documents.back().get());
        views.push_back(std::make_unique<HintLog>());
        documents.back()->AddView(views.back().get());
    }

    NotifyInternetOptionsChanged(manager);

    EXPECT_TRUE(views[0]->hints.empty());
    // Comparing whole vectors also catches a hint that is sent twice.
    for (size_t i = 1; i < views.size(); ++i)
        EXPECT_EQ(views[i]->hints, std::vector<uint32_t>{0x8300}) << i;
    // Views go before the documents they are attached to.
    views.clear();
    documents.clear();
}

} // namespace
} // namespace qx
