#include "app/options/internet_options_hint.h"

#include <vector>

#include "platform/docview/doc_manager.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"

namespace qx {

void NotifyInternetOptionsChanged(const CDocManager& manager)
{
    for (const auto& tmpl : manager.GetTemplates()) {
        const unsigned id = tmpl->GetResourceId();
        if (id != kInternetSearchTemplateId && id != kPubMedSearchTemplateId)
            continue;
        // A view may close its document while it is told; walk a copy.
        const std::vector<CDocument*> documents = tmpl->GetDocuments();
        for (CDocument* document : documents)
            document->UpdateAllViews(nullptr, kHintInternetOptionsChanged, nullptr);
    }
}

} // namespace qx
