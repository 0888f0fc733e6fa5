// The record passes of the global edit commands over a database document's record set:
// Global Edit, Find and Replace, Move Field and Change Workform. Each opens every member
// through the document (a record open in a window takes part with its validated edits),
// applies its rule (global_edit_rules.h) and saves a record that changed under its own number
// after updating the record's views. A record that needs no change is neither saved nor
// counted.
//
// Counting: a record counts as changed only after its save succeeded; a failed save is counted
// apart and stops the pass (the store has reported why). Records that could not be opened or
// whose processing threw are counted apart too (and the pass goes on): GetNotChangedCount
// answers both kinds together. When the closing flush fails (a full disk), the database puts
// back what the pass saved, and every saved record counts as not changed.
#pragma once

#include <cstdint>
#include <string>

#include "database/global_edit/global_edit_rules.h"
#include "database/record_batch_operation.h"

namespace qx {

// The values of each command's dialog; the commands keep one of each for the program's run.
struct GlobalEditSettings {
    FieldSet fields;
    std::string text;
    GlobalEditMode mode = GlobalEditMode::addToBeginning;
};

struct FindReplaceSettings {
    FieldSet fields;
    FindReplaceOptions options;
};

struct MoveFieldSettings {
    uint8_t from = 1;
    uint8_t to = 1;
    MoveFieldMode mode = MoveFieldMode::moveToBeginning;
};

struct ChangeWorkformSettings {
    int16_t workform = -1; // the chosen workform's id
};

// What a pass did.
struct GlobalChangeCounts {
    int32_t changed = 0;
    int32_t notChanged = 0; // failed saves, and records that could not be opened or processed
};

// The common part: the change test, the save and the counts.
class GlobalChangeOperation : public RecordBatchOperation {
public:
    GlobalChangeOperation(DocumentSession* session, const RecordSet* records);

    bool ProcessRecord(DBRecord& record) final;

    // After a Commit that failed nothing counts as changed: the records saved are among those
    // not changed, for their changes were not kept.
    int32_t GetChangedCount() const { return IsCommitted() ? m_changed : 0; }
    int32_t GetNotChangedCount() const
    {
        return m_saveFailures + GetFailedCount() + (IsCommitted() ? 0 : m_changed);
    }
    GlobalChangeCounts GetCounts() const { return {GetChangedCount(), GetNotChangedCount()}; }

protected:
    // Changes the record; answers whether it must be saved.
    virtual bool ChangeRecord(DBRecord& record) = 0;

private:
    int32_t m_changed = 0;
    int32_t m_saveFailures = 0;
};

class GlobalEditOperation : public GlobalChangeOperation {
public:
    // The settings and the workform list are not owned and outlive the operation.
    GlobalEditOperation(DocumentSession* session, const RecordSet* records,
                        const GlobalEditSettings& settings, const WorkformListBase& workforms);

protected:
    bool ChangeRecord(DBRecord& record) override;

private:
    const GlobalEditSettings& m_settings;
    const WorkformListBase& m_workforms;
};

class GlobalFindReplaceOperation : public GlobalChangeOperation {
public:
    GlobalFindReplaceOperation(DocumentSession* session, const RecordSet* records,
                               const FindReplaceSettings& settings);

protected:
    // Every selected field, whatever the workform.
    bool ChangeRecord(DBRecord& record) override;

private:
    const FindReplaceSettings& m_settings;
};

class GlobalMoveFieldOperation : public GlobalChangeOperation {
public:
    GlobalMoveFieldOperation(DocumentSession* session, const RecordSet* records,
                             const MoveFieldSettings& settings, const WorkformListBase& workforms);

protected:
    bool ChangeRecord(DBRecord& record) override;

private:
    const MoveFieldSettings& m_settings;
    const WorkformListBase& m_workforms;
};

// Every member counts, also one that had the workform already; fields are not touched.
class GlobalChangeWorkformOperation : public GlobalChangeOperation {
public:
    GlobalChangeWorkformOperation(DocumentSession* session, const RecordSet* records,
                                  int16_t workform);

protected:
    bool ChangeRecord(DBRecord& record) override;

private:
    int16_t m_workform;
};

} // namespace qx
