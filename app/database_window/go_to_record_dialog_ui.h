// CGoToRecordDlg: "Go to Record" asks for the beginning of a sort key text and the sort order
// to look for it in. The record lists open it for Find and for a typed character, then move to
// the first record at or after the text.
#pragma once

#include <wx/dialog.h>

#include "app/database_window/go_to_record.h"

class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace qx {

class DBDocument;

class CGoToRecordDlg : public wxDialog {
public:
    // Opens on `request`: its text (a typed character is continued after it) and its order
    // (the list's current order), whose definition comes from `doc`.
    CGoToRecordDlg(wxWindow* parent, DBDocument& doc, const GoToRecordRequest& request);

    // After OK: the text typed and the order chosen.
    GoToRecordRequest GetRequest() const;

    static constexpr int kLabelId = 2134;
    static constexpr int kOrderComboId = 2135;
    static constexpr int kTextId = 2136;

private:
    void UpdateLabel();

    DBDocument& m_doc;
    unsigned m_openedOrder;
    wxStaticText* m_label = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxChoice* m_orders = nullptr;
};

// Runs the dialog on `request`; true (and the request updated) after OK.
bool RunGoToRecordDialog(wxWindow* parent, DBDocument& doc, GoToRecordRequest& request);

} // namespace qx
