// The record list commands that move records elsewhere, without the window: New Group...
// (ID_NEW_GROUP_FROM_SELECTION), Groups... (ID_ADD_TO_CHOSEN_GROUP), the group menu's items
// (ID_GROUP_LIST_FIRST to ID_GROUP_LIST_LAST, one per group), Copy (ID_EDIT_COPY) and Paste
// (ID_EDIT_PASTE). The clipboard itself is the window's: it passes the copy and paste actions in.
#pragma once

#include <functional>

#include "platform/docview/cmd_target.h"

namespace qx {

class CView;
class DBDocument;
class RecordListPort;
class RecordSet;

struct ClipboardActions {
    // Puts the records of the document on the clipboard.
    std::function<void(const RecordSet& records)> copy;
    // Whether the clipboard holds record list data.
    std::function<bool()> canPaste;
    // Copies the clipboard's records into the document.
    std::function<void()> paste;
};

class DBRecordListGroupCommands : public CCmdTarget {
public:
    // `sender` is the view the hints name; nothing is owned.
    DBRecordListGroupCommands(DBDocument& doc, RecordListPort& list, CView* sender,
                              ClipboardActions clipboard);

private:
    void RegisterCommands();
    bool HasSelection() const;

    DBDocument& m_doc;
    RecordListPort& m_list;
    CView* m_sender;
    ClipboardActions m_clipboard;
};

} // namespace qx
