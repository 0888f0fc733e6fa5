/*
 * Connects the list documents and the formatter to the application through two callbacks, so
 * neither has to call it directly. One records a journal list as recent, and the other opens a
 * list and returns a function that looks titles up in it.
 */
#include "app/list_document_hooks.h"

#include <memory>

#include "app/quillex_app.h"
#include "editing/lists/list_documents.h"
#include "styles/format/journal_list_lookup.h"

namespace qx {

void InstallListDocumentHooks()
{
    CJournalListDoc::SetRecentJournalListHandler([](const std::filesystem::path& path) {
        if (CQuillexApp* app = CQuillexApp::Get())
            app->GetRecentJournalLists().Add(path);
    });
    SetJournalListOpener([](const std::string& path) -> JournalTitleLookup {
        CQuillexApp* app = CQuillexApp::Get();
        auto* doc = app ? dynamic_cast<CJournalListDoc*>(
                              app->OpenJournalList(path, kOpenNoWindow | kOpenReadOnly))
                        : nullptr;
        // Reached without an application, or when the open gives no CJournalListDoc; the caller
        // gets an empty function.
        if (!doc)
            return {};
        // The lookup keeps the list open for as long as a formatter holds it.
        auto held = std::make_shared<DocumentRef>(doc);
        // Copies of this function share one DocumentRef through `held`, which keeps the plain
        // `doc` pointer valid.
        return [held, doc](const CStyledString& title) {
            CStyledString out;
            doc->GetListFile().LookupListEntry(title, out);
            return out;
        };
    });
}

} // namespace qx
