#include "app/insert_term/record_insert_term_ui.h"

#include "app/insert_term/insert_term_dialog_ui.h"
#include "database/db_document.h"
#include "editing/record_edit_view_ui.h"
#include "editing/record_term_inserter.h"
#include "platform/docview/doc_template.h"

namespace qx {

namespace {

class FieldTermTarget : public TermInsertTarget {
public:
    explicit FieldTermTarget(const std::function<void(const CStyledString&)>& insert)
        : m_insert(insert)
    {
    }
    void InsertTerm(const CStyledString& text) override { m_insert(text); }

private:
    const std::function<void(const CStyledString&)>& m_insert;
};

} // namespace

RecordTermAsker RecordInsertTermAsker()
{
    return [](wxWindow& parent, DBDocument& doc, const std::string& listKey,
              const std::string& defaultKind,
              const std::function<void(const CStyledString&)>& insert) {
        CDocTemplate* tmpl = doc.GetDocTemplate();
        if (!tmpl || !tmpl->GetDocManager())
            return;
        FieldTermTarget target(insert);
        InsertTermFromDialog(&parent, *tmpl->GetDocManager(), kRecordInsertTermSection, listKey,
                             doc.GetPathName(), defaultKind, target, false);
    };
}

} // namespace qx
