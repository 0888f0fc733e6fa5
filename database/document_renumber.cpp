/*
 * Gives the records of the database new record IDs in the order of a chosen sort. The command
 * first asks for start, increment and sort code and stores them in the database; the pass then
 * reads them back from there, so storing has to come first. The pass checks the values, reads the
 * complete order and the old IDs, has a list of steps planned from them, and saves each step
 * through an open record.
 */
#include "database/document_renumber.h"

#include "database/database_command_dialogs.h"
#include "database/db_database.h"
#include "database/db_settings_values.h"
#include "database/document_session.h"
#include "database/document_sorts.h"
#include "database/index/sorted_record_cursor.h"
#include "database/record_pass_support.h"
#include "database/renumber_plan.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "platform/docview/doc_host.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_database_document.h"

namespace qx {

namespace {

constexpr int kLastSortCode = 7; // the custom sort

// The members of `all` in the order of `list`; members the list lacks (a damaged index) follow
// in record number order, so that every record is renumbered.
std::vector<int32_t> RecordsInOrder(SortedRecordList* list, const RecordSet& all)
{
    std::vector<int32_t> order;
    RecordSet seen;
    SortedRecordCursor cursor(list);
    // With `all` = {1, 2, 3, 4} and a damaged list that runs 3, 1, 3, this walk stops at the
    // second 3 and the loop below adds 2 and 4, which gives 3, 1, 2, 4.
    for (int32_t n = cursor.MoveToNth(0, all, true); n >= 0; n = cursor.Step(all, true)) {
        if (seen.Contains(n))
            break; // a damaged list that loops
        seen.Add(n);
        order.push_back(n);
    }
    for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n))
        if (!seen.Contains(n))
            order.push_back(n);
    return order;
}

} // namespace

void DocumentRenumber::RegisterCommands()
{
    DBDatabase& database = m_session.GetDatabase();
    // The first callback captures this object, so it must live as long as the session can run the
    // command. The second looks at the database at each call, so the item follows records being
    // added or deleted.
    m_session.RegisterCommand(
        ID_RENUMBER_DATABASE, [this] { OnRenumberDatabase(); },
        [&database] { return database.IsWritable() && database.GetAllRecords().Count() > 0; });
}

RenumberSettings DocumentRenumber::GetRenumberSettings()
{
    DBDatabase& database = m_session.GetDatabase();
    const DataHeaderNumbering& numbering = database.GetNumbering();
    RenumberSettings values;
    values.start = static_cast<int32_t>(numbering.startingRecordId);
    values.increment = static_cast<int32_t>(numbering.recordIdIncrement);
    // A stored index above 7 falls back to 0, the record ID order: 7 stays 7, 12 becomes 0.
    // RenumberDatabase uses the code directly as the number of a sort index.
    values.sortCode =
        numbering.renumberSortIndex <= kLastSortCode ? numbering.renumberSortIndex : 0;
    values.recordCount = database.GetAllRecords().Count();
    return values;
}

void DocumentRenumber::SetRenumberSettings(const RenumberSettings& values)
{
    DBDatabase& database = m_session.GetDatabase();
    // Starts from the current numbering because the structure also holds the sort order and
    // direction of the lists, which must survive this change.
    DataHeaderNumbering numbering = database.GetNumbering();
    numbering.startingRecordId = static_cast<uint32_t>(values.start);
    numbering.recordIdIncrement = static_cast<uint32_t>(values.increment);
    numbering.renumberSortIndex = static_cast<uint16_t>(values.sortCode);
    database.SetNumbering(numbering);
    database.FlushHeader();
}

bool DocumentRenumber::RenumberDatabase()
{
    DBDatabase& database = m_session.GetDatabase();
    const RenumberSettings values = GetRenumberSettings();
    // This check, the validation and the index preparation all come before the first save, so a
    // return at one of them leaves the record IDs as they were.
    const NumberingCheck check = CheckNumbering(values.start, values.increment, values.recordCount);
    if (check != NumberingCheck::ok) {
        MessageBoxById(NumberingCheckMessage(check), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!m_session.ValidateOpenRecords())
        return false;
    CWaitCursor wait;
    const RecordSet all(database.GetAllRecords());
    const auto code = static_cast<unsigned>(values.sortCode);
    // The complete set of records never counts as small, so this prepares the database-wide index
    // and GetSortIndex below returns that same index.
    if (!m_sorts.PrepareSortIndex(code, all))
        return false;
    // The order is read in full first: renumbering changes the keys of the record-ID order.
    const std::vector<int32_t> order = RecordsInOrder(m_sorts.GetSortIndex(code, all), all);
    // ids[i] is the stored ID of record order[i]. A plan step names its record by this i, not by
    // record number, so both vectors must keep the same order.
    std::vector<std::string> ids;
    ids.reserve(order.size());
    {
        DBRecord stored;
        for (int32_t n : order) {
            database.ReadRecord(stored, n);
            ids.push_back(stored.GetRecordIdText());
        }
    }
    // With start 100, increment 10 and the order 4, 2, 7, the records end at 100, 110 and 120. A
    // new ID can still belong to a record whose turn comes later, which is why the plan may use
    // temporary IDs on the way.
    const std::vector<RenumberStep> plan = PlanRenumbering(ids, values.start, values.increment);

    const RecordPassHold hold(m_session);
    const std::unique_ptr<ProgressReporter> progress =
        MakeProgress(0, static_cast<int32_t>(order.size()), IDS_RENUMBERING_DATABASE);
    int32_t position = 0;
    bool stopped = false;
    bool failed = false;
    for (const RenumberStep& step : plan) {
        // Only final IDs move the bar, whose range is the number of records. When Stop is pressed,
        // this step is still carried out and the loop runs on to the next step marked safeAfter.
        if (step.finalId && !progress->UpdateProgress(++position))
            stopped = true;
        const int32_t number = order[step.record];
        bool saved = false;
        // `saved` is set only inside the callback, so a record that could not be opened and one
        // whose save failed both end the pass.
        const bool opened = WithOpenRecord(m_session, number, true, [&](DBRecord& record) {
            if (step.finalId)
                record.SetRecordIdNumber(static_cast<int32_t>(std::stoll(step.id)));
            else
                record.SetRecordIdText(step.id);
            record.UpdateAllViews(nullptr);
            saved = record.SaveRecord(number, 0);
        });
        if (!opened || !saved) {
            failed = true;
            break;
        }
        // Stop waits until no record holds a temporary ID.
        if (stopped && step.safeAfter)
            break;
    }
    // Reached after a stop or a failure too, because the records saved up to then already have
    // changed IDs that the views must show.
    database.FlushHeader();
    m_session.BroadcastUpdate(kHintRecordsChanged);
    return !failed && !stopped;
}

void DocumentRenumber::OnRenumberDatabase()
{
    // Without an installed dialog the command does nothing. The dialog edits `values` in place,
    // and a false answer leaves the stored values untouched.
    const auto& dialog = GetDatabaseCommandDialogs().renumber;
    RenumberSettings values = GetRenumberSettings();
    if (!dialog || !dialog(values))
        return;
    // Kept even when the question is answered with Cancel: new record IDs follow them.
    SetRenumberSettings(values);
    if (MessageBoxById(IDS_RENUMBER_QUESTION, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    RenumberDatabase();
}

} // namespace qx
