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
    const std::function<void(const std::string&)>& m_insert;
};

} // namespace

void RunSearchInsertTerm(wxWindow* parent, DBDocument& doc,
                         const std::function<void(const std::string& term)>& insert)
{
    CDocTemplate* tmpl = doc.GetDocTemplate();
    if (!tmpl || !tmpl->GetDocManager())
        return;
    SearchTermTarget target(insert);
    InsertTermFromDialog(parent, *tmpl->GetDocManager(), kSearchInsertTermSection,
                         kSearchInsertTermKey, doc.GetPathName(), "Authors", target, true);
}

} // namespace qx
