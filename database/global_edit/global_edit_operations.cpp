/*
 * Applies one global change to one record at a time and keeps the counts. ProcessRecord asks the
 * subclass's ChangeRecord to alter the record and, only if that reports a change, updates the
 * views and saves. Global Edit and Move Field delegate the alteration to ApplyGlobalEdit and
 * ApplyMoveField, while Find/Replace and Change Workform do it here.
 */
#include "database/global_edit/global_edit_operations.h"

#include "database/record.h"

namespace qx {

GlobalChangeOperation::GlobalChangeOperation(DocumentSession* session, const RecordSet* records)
    : RecordBatchOperation(session, records)
{
}

bool GlobalChangeOperation::ProcessRecord(DBRecord& record)
{
    // An unaltered record is not a failure: it returns true without being saved or counted.
    if (!ChangeRecord(record))
        return true;
    record.UpdateAllViews(nullptr);
    // Of three records, one unaltered, one saved and one whose save fails, m_changed ends at 1 and
    // m_saveFailures at 1.
    if (!record.SaveRecord(record.GetRecordNumber(), 0)) {
        ++m_saveFailures;
        return false;
    }
    ++m_changed;
    return true;
}

GlobalEditOperation::GlobalEditOperation(DocumentSession* session, const RecordSet* records,
                                         const GlobalEditSettings& settings,
                                         const WorkformListBase& workforms)
    : GlobalChangeOperation(session, records), m_settings(settings), m_workforms(workforms)
{
}

bool GlobalEditOperation::ChangeRecord(DBRecord& record)
{
    return ApplyGlobalEdit(record, m_settings.fields, m_settings.mode, m_settings.text,
                           m_workforms);
}

GlobalFindReplaceOperation::GlobalFindReplaceOperation(DocumentSession* session,
                                                       const RecordSet* records,
                                                       const FindReplaceSettings& settings)
    : GlobalChangeOperation(session, records), m_settings(settings)
{
}

bool GlobalFindReplaceOperation::ChangeRecord(DBRecord& record)
{
    bool changed = false;
    // Field numbers start at 1, so the upper bound is included.
    for (int n = 1; n <= kRecordFieldCount; ++n) {
        if (!m_settings.fields.Contains(n) || record.GetField(n).IsEmpty())
            continue;
        // Most records hold no match: they are looked at without a copy.
        size_t start = 0, end = 0;
        const FindReplaceOptions& options = m_settings.options;
        // Only the yes or no matters here; the positions written to start and end are not used.
        if (!FindWholeWord(record.GetField(n).GetText(), options.find, options.wholeWords,
                           options.matchCase, start, end))
            continue;
        // The replacement works on a copy, and the field is set only if something was replaced.
        // The loop then goes on, so one record can change in several fields and still count once.
        CStyledString value = record.GetField(n);
        if (ReplaceAllInField(value, n, options) > 0) {
            record.SetField(n, value);
            changed = true;
        }
    }
    return changed;
}

GlobalMoveFieldOperation::GlobalMoveFieldOperation(DocumentSession* session,
                                                   const RecordSet* records,
                                                   const MoveFieldSettings& settings,
                                                   const WorkformListBase& workforms)
    : GlobalChangeOperation(session, records), m_settings(settings), m_workforms(workforms)
{
}

bool GlobalMoveFieldOperation::ChangeRecord(DBRecord& record)
{
    return ApplyMoveField(record, m_settings.from, m_settings.to, m_settings.mode, m_workforms);
}

GlobalChangeWorkformOperation::GlobalChangeWorkformOperation(DocumentSession* session,
                                                             const RecordSet* records,
                                                             int16_t workform)
    : GlobalChangeOperation(session, records), m_workform(workform)
{
}

bool GlobalChangeWorkformOperation::ChangeRecord(DBRecord& record)
{
    record.SetWorkform(m_workform);
    // Reports a change whatever workform the record had before, so ProcessRecord goes on to save
    // it.
    return true;
}

} // namespace qx
