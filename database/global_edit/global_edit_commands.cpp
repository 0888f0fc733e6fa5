/*
 * Carries out a global change once its dialog is confirmed. Each of the four Run functions rejects
 * settings that cannot run, asks its own question, then hands its operation type to RunOnMarked,
 * which copies the marked set and passes the operation to RunPass for validation, the run and the
 * report. An empty result means that no pass took place. The settings and the slots for the
 * dialogs and the term picker are function-local statics, shared by all callers.
 */
#include "database/global_edit/global_edit_commands.h"

#include <string>

#include "database/db_database.h"
#include "database/document_session.h"
#include "database/fields/workform_list.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"
#include "resources/strings_global_edit.h"

namespace qx {

namespace {

// Any answer other than IDOK counts as a refusal, so a pass needs an explicit OK.
bool Confirm(unsigned id, std::initializer_list<MessageArg> args)
{
    return MessageBoxById(id, args, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// Validation, the pass over the marked records, the hint and the closing message.
std::optional<GlobalChangeCounts> RunPass(DocumentSession& session,
                                          GlobalChangeOperation& operation)
{
    // A refusal returns before Run, so the pass touches no record and no closing message appears.
    if (!session.ValidateOpenRecords())
        return std::nullopt;
    operation.Run(true, IDS_SCANNING_DATABASE);
    // Sent whatever the counts turn out to be, and ahead of the closing message, so the views hear
    // of the changes before the user is asked to dismiss a box.
    session.BroadcastUpdate(kHintRecordsChanged);
    const GlobalChangeCounts counts = operation.GetCounts();
    // 12 changed and 0 not changed gives the information box with one number; 10 and 2 gives the
    // exclamation box with both.
    if (counts.notChanged == 0)
        DoMessageBox(
            StringTableToUtf8(FormatCountMessage(IDS_GLOBAL_RECORDS_CHANGED, counts.changed)),
            MB_OK | MB_ICONINFORMATION);
    else
        MessageBoxById(
            IDS_GLOBAL_RECORDS_NOT_CHANGED,
            {TextArg(LongToString(counts.changed)), TextArg(LongToString(counts.notChanged))},
            MB_OK | MB_ICONEXCLAMATION);
    return counts;
}

// The marked set as it stands when the pass starts: the pass reads a copy.
template <class Operation, class... Args>
std::optional<GlobalChangeCounts> RunOnMarked(DocumentSession& session, Args&&... args)
{
    // The operation receives the address of this set, so the set is declared first and therefore
    // destroyed after the operation.
    const RecordSet marked(session.GetDatabase().GetMarkedRecords());
    Operation operation(&session, &marked, std::forward<Args>(args)...);
    return RunPass(session, operation);
}

} // namespace

ServiceSlot<FindReplaceTermPicker>& FindReplaceTermsSlot()
{
    // Being local to the function, the slot is constructed on the first call, so code that runs
    // during static initialization can already use it.
    static ServiceSlot<FindReplaceTermPicker> slot("findReplaceTerms");
    return slot;
}

ServiceSlot<GlobalEditDialogs>& GlobalEditDialogsSlot()
{
    static ServiceSlot<GlobalEditDialogs> slot("globalEditDialogs");
    return slot;
}

const GlobalEditDialogs& GetGlobalEditDialogs()
{
    return GlobalEditDialogsSlot().Get();
}

GlobalEditSettings& TheGlobalEditSettings()
{
    // Handed out by reference: what one caller writes is what the next caller reads.
    static GlobalEditSettings settings;
    return settings;
}

FindReplaceSettings& TheFindReplaceSettings()
{
    static FindReplaceSettings settings;
    return settings;
}

MoveFieldSettings& TheMoveFieldSettings()
{
    static MoveFieldSettings settings;
    return settings;
}

ChangeWorkformSettings& TheChangeWorkformSettings()
{
    static ChangeWorkformSettings settings;
    return settings;
}

std::optional<GlobalChangeCounts> RunGlobalEdit(DocumentSession& session,
                                                const GlobalEditSettings& settings)
{
    // Tested before the question, so the user is not asked to confirm a pass that has no field to
    // work on.
    if (settings.fields.IsEmpty())
        return std::nullopt;
    // The escaped form is for the question only; the operation gets settings.text itself.
    const std::string shown = ShowLineBreakEscapes(settings.text);
    // Starts as the clearing question, so the clearField case has nothing to assign.
    unsigned question = IDS_CONFIRM_CLEAR_FIELDS;
    switch (settings.mode) {
    case GlobalEditMode::addToBeginning:
        question = IDS_CONFIRM_ADD_TO_BEGINNING;
        break;
    case GlobalEditMode::addToEnd:
        question = IDS_CONFIRM_ADD_TO_END;
        break;
    case GlobalEditMode::replaceField:
        question = IDS_CONFIRM_REPLACE_FIELDS;
        break;
    case GlobalEditMode::clearField:
        break;
    }
    if (!Confirm(question, {StoredArg(shown)}))
        return std::nullopt;
    return RunOnMarked<GlobalEditOperation>(session, settings, TheWorkformList());
}

std::optional<GlobalChangeCounts> RunGlobalFindReplace(DocumentSession& session,
                                                       const FindReplaceSettings& settings)
{
    // An empty find text would give the search nothing to look for. An empty replacement is let
    // through.
    if (settings.fields.IsEmpty() || settings.options.find.empty())
        return std::nullopt;
    if (!Confirm(IDS_CONFIRM_FIND_REPLACE,
                 {StoredArg(ShowLineBreakEscapes(settings.options.find)),
                  StoredArg(ShowLineBreakEscapes(settings.options.replace))}))
        return std::nullopt;
    return RunOnMarked<GlobalFindReplaceOperation>(session, settings);
}

std::optional<GlobalChangeCounts> RunGlobalMoveField(DocumentSession& session,
                                                     const MoveFieldSettings& settings)
{
    // Field numbers run from 1 to kRecordFieldCount inclusive. A move from 0 to 5 fails the range
    // test, and one from 5 to 5 fails the comparison below.
    const auto isField = [](int n) { return n >= 1 && n <= kRecordFieldCount; };
    if (!isField(settings.from) || !isField(settings.to) || settings.from == settings.to)
        return std::nullopt;
    // Replacing is the default question; the two other modes override it.
    unsigned question = IDS_CONFIRM_MOVE_REPLACE;
    if (settings.mode == MoveFieldMode::moveToBeginning)
        question = IDS_CONFIRM_MOVE_TO_BEGINNING;
    else if (settings.mode == MoveFieldMode::moveToEnd)
        question = IDS_CONFIRM_MOVE_TO_END;
    if (!Confirm(question,
                 {TextArg(LongToString(settings.from)), TextArg(LongToString(settings.to))}))
        return std::nullopt;
    return RunOnMarked<GlobalMoveFieldOperation>(session, settings, TheWorkformList());
}

std::optional<GlobalChangeCounts> RunGlobalChangeWorkform(DocumentSession& session,
                                                          const ChangeWorkformSettings& settings)
{
    // Only a workform of the list: an unknown id would give records a workform nobody has.
    const WorkformList& workforms = TheWorkformList();
    if (!workforms.Exists(settings.workform))
        return std::nullopt;
    // Exists has passed by now, so GetName is asked only about an id that is in the list.
    if (!Confirm(IDS_CONFIRM_CHANGE_WORKFORM, {StoredArg(workforms.GetName(settings.workform))}))
        return std::nullopt;
    return RunOnMarked<GlobalChangeWorkformOperation>(session, settings.workform);
}

} // namespace qx
