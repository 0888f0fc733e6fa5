/*
 * Opens the Insert Term dialog for three callers: database search, internet search and Global
 * Find/Replace. The three entry points differ only in the settings section and the flag for
 * workforms and groups, and all meet in RunDatabaseInsertTerm. That wraps the caller's function in
 * a SearchTermTarget, through which a chosen term comes back as plain text.
 */
#include "app/insert_term/search_insert_term_ui.h"

#include "app/insert_term/insert_term_dialog_ui.h"
#include "database/db_document.h"
#include "platform/docview/doc_template.h"

namespace qx {

namespace {

class SearchTermTarget : public TermInsertTarget {
public:
    explicit SearchTermTarget(const std::function<void(const std::string&)>& insert)
        : m_insert(insert)
    {
    }
    void InsertTerm(const CStyledString& text) override { m_insert(text.GetText()); }

private:
    // Held by reference, not copied, so a target must not outlive the function it was built from.
    const std::function<void(const std::string&)>& m_insert;
};

void RunDatabaseInsertTerm(wxWindow* parent, DBDocument& doc, const char* section,
                           bool workformsAndGroups,
                           const std::function<void(const std::string& term)>& insert)
{
    CDocTemplate* tmpl = doc.GetDocTemplate();
    // A document without a template or manager opens no dialog, and insert is then not called.
    if (!tmpl || !tmpl->GetDocManager())
        return;
    SearchTermTarget target(insert);
    InsertTermFromDialog(parent, *tmpl->GetDocManager(), section, kSearchInsertTermKey,
                         doc.GetPathName(), "Authors", target, workformsAndGroups);
}

} // namespace

void RunSearchInsertTerm(wxWindow* parent, DBDocument& doc,
                         const std::function<void(const std::string& term)>& insert)
{
    RunDatabaseInsertTerm(parent, doc, kSearchInsertTermSection, true, insert);
}

void RunInternetSearchInsertTerm(wxWindow* parent, DBDocument& doc,
                                 const std::function<void(const std::string& term)>& insert)
{
    RunDatabaseInsertTerm(parent, doc, kInternetInsertTermSection, true, insert);
}

void RunFindReplaceInsertTerm(wxWindow& parent, DBDocument& doc,
                              const std::function<void(const std::string& term)>& insert)
{
    RunDatabaseInsertTerm(&parent, doc, kFindReplaceInsertTermSection, false, insert);
}

} // namespace qx
