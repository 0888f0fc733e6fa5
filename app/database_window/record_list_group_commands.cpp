/*
 * Connects the commands that send highlighted records into groups or onto the clipboard, and the
 * one that pastes records, to the document and to actions handed in by the window. The constructor
 * registers the handlers, each paired with an update handler that sets the enabled state of its
 * menu item. The handlers test their conditions again when they run, so a command that arrives
 * without a menu update does nothing when there is nothing to act on.
 */
#include "app/database_window/record_list_group_commands.h"

#include "app/database_window/group_commands.h"
#include "app/database_window/record_list_port.h"
#include "database/db_document.h"
#include "database/record_set.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge.h"
#include "resources/command_ids.h"
#include "resources/strings_groups.h"

namespace qx {

DBRecordListGroupCommands::DBRecordListGroupCommands(DBDocument& doc, RecordListPort& list,
                                                     CView* sender, ClipboardActions clipboard)
    : m_doc(doc), m_list(list), m_sender(sender), m_clipboard(std::move(clipboard))
{
    RegisterCommands();
}

bool DBRecordListGroupCommands::HasSelection() const
{
    return m_list.GetSelection().Count() > 0;
}

void DBRecordListGroupCommands::RegisterCommands()
{
    const auto selection = [this](CCmdUI& ui) { ui.Enable(HasSelection()); };
    // The selection is copied first: the commands may pump events that change it.
    OnCommand(ID_NEW_GROUP_FROM_SELECTION, [this] {
        if (HasSelection())
            NewGroupWithRecords(m_doc, RecordSet(m_list.GetSelection()), m_sender);
    });
    OnUpdateCommand(ID_NEW_GROUP_FROM_SELECTION, selection);
    OnCommand(ID_ADD_TO_CHOSEN_GROUP, [this] {
        if (HasSelection() && m_doc.Groups().GetGroupCount() > 0)
            AddToChosenGroup(m_doc, RecordSet(m_list.GetSelection()), m_sender);
    });
    OnUpdateCommand(ID_ADD_TO_CHOSEN_GROUP, [this](CCmdUI& ui) {
        ui.Enable(HasSelection() && m_doc.Groups().GetGroupCount() > 0);
    });
    // The offset from ID_GROUP_LIST_FIRST is the group's index: ID_GROUP_LIST_FIRST + 2 adds the
    // selection to the group at index 2.
    OnCommandRange(ID_GROUP_LIST_FIRST, ID_GROUP_LIST_LAST, [this](unsigned id) {
        if (HasSelection())
            AddToGroupAt(m_doc, int(id - ID_GROUP_LIST_FIRST), RecordSet(m_list.GetSelection()),
                         m_sender);
    });
    for (unsigned id = ID_GROUP_LIST_FIRST; id <= ID_GROUP_LIST_LAST; ++id)
        OnUpdateCommand(id, [this](CCmdUI& ui) {
            // The index comes from the id in `ui`, so one handler body serves the whole range and
            // the loop variable need not be captured.
            const int index = int(ui.m_nID - ID_GROUP_LIST_FIRST);
            if (const RecordSet* group = m_doc.Groups().GroupAt(index)) {
                ui.SetText(StoredToUtf8(group->GetName().GetText()));
                ui.Enable(HasSelection());
            } else {
                // Without a group at this index the item is disabled. Index 0 then shows the
                // IDS_NO_GROUPS text, and later items have their text emptied.
                ui.SetText(index == 0 ? StringTableToUtf8(LoadResourceString(IDS_NO_GROUPS)) : "");
                ui.Enable(false);
            }
        });
    OnCommand(ID_EDIT_COPY, [this] {
        if (HasSelection() && m_clipboard.copy)
            m_clipboard.copy(RecordSet(m_list.GetSelection()));
    });
    OnUpdateCommand(ID_EDIT_COPY, selection);
    OnCommand(ID_EDIT_PASTE, [this] {
        if (m_doc.IsDatabaseWritable() && m_clipboard.paste)
            m_clipboard.paste();
    });
    OnUpdateCommand(ID_EDIT_PASTE, [this](CCmdUI& ui) {
        // canPaste is tested for null before it is called, because calling an empty std::function
        // throws.
        ui.Enable(m_doc.IsDatabaseWritable() && m_clipboard.canPaste && m_clipboard.canPaste());
    });
}

} // namespace qx
