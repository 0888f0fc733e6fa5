// The four global edit commands of a database document (Global Edit, Global Find/Replace,
// Global Move Field, Global Change Workform): each runs its dialog on the command's settings
// (kept for the program's run, so the next run starts from the last confirmed values), asks
// for confirmation, has the open record windows validated, runs its pass over the marked
// records under a progress window ("Scanning Database..."), tells the views that records
// changed (kHintRecordsChanged) and shows how many records changed and how many could not be.
//
// The database document registers the commands and runs their dialogs (db_document.cpp); what
// follows the dialog runs over the document's session. The windows install the dialogs
// (database_services.h); tools install none: a command does nothing. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "database/global_edit/global_edit_operations.h"
#include "platform/service_slot.h"

class wxWindow;

namespace qx {

class DBDocument;
class DocumentSession;

// Runs Insert Term over `doc` for Global Find/Replace, handing each chosen term (stored text)
// to `insert`. The program installs it (database_services.h; the dialog belongs to the
// application); tools pick nothing.
using FindReplaceTermPicker = std::function<void(
    wxWindow& parent, DBDocument& doc, const std::function<void(const std::string&)>& insert)>;
ServiceSlot<FindReplaceTermPicker>& FindReplaceTermsSlot();

// Each answers false for Cancel; values come in loaded and go back edited.
struct GlobalEditDialogs {
    std::function<bool(DBDocument&, GlobalEditSettings&)> globalEdit;
    std::function<bool(DBDocument&, FindReplaceSettings&)> findReplace;
    std::function<bool(DBDocument&, MoveFieldSettings&)> moveField;
    std::function<bool(DBDocument&, ChangeWorkformSettings&)> changeWorkform;
};
const GlobalEditDialogs& GetGlobalEditDialogs();
ServiceSlot<GlobalEditDialogs>& GlobalEditDialogsSlot();

// The settings the commands keep for the program's run.
GlobalEditSettings& TheGlobalEditSettings();
FindReplaceSettings& TheFindReplaceSettings();
MoveFieldSettings& TheMoveFieldSettings();
ChangeWorkformSettings& TheChangeWorkformSettings();

// Everything after the dialog: the question, validation, the pass over the marked records,
// kHintRecordsChanged and the closing message. Empty when the user cancelled, the open records did
// not validate or the settings cannot run (no field, an empty find text, a move within one field,
// a workform that does not exist); otherwise the counts of the pass.
std::optional<GlobalChangeCounts> RunGlobalEdit(DocumentSession& session,
                                                const GlobalEditSettings& settings);
std::optional<GlobalChangeCounts> RunGlobalFindReplace(DocumentSession& session,
                                                       const FindReplaceSettings& settings);
std::optional<GlobalChangeCounts> RunGlobalMoveField(DocumentSession& session,
                                                     const MoveFieldSettings& settings);
std::optional<GlobalChangeCounts> RunGlobalChangeWorkform(DocumentSession& session,
                                                          const ChangeWorkformSettings& settings);

} // namespace qx
