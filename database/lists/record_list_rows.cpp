// RecordListModel: reading rows through the cursor, counting positions and the marked rows.
#include <algorithm>
#include <exception>

#include "database/db_database.h"
#include "database/db_document.h"
#include "database/fields/workform_definition.h"
#include "database/fields/workform_list.h"
#include "database/lists/record_list_model.h"
#include "database/record.h"
#include "database/storage/btree_cursor.h"

namespace qx {

namespace {

// Column codes the list reads from a record's fields (as signed bytes: the roles).
constexpr int kJournalTitleField = 10;

// Decides which codes FillRow passes to GetField. Any other code leaves its column empty.
bool IsFieldCode(uint8_t code)
{
    return (code >= 1 && code <= kRecordFieldCount) || code == kColumnAuthor ||
           code == kColumnTitle || code == kColumnDate || code == kColumnAuthorOrTitle;
}

// Keeps a cell to one line: "ab\r\ncd" gives "ab", and a text that starts with a line break gives
// an empty one.
CStyledString FirstLine(const CStyledString& text)
{
    const size_t end = text.GetText().find_first_of("\r\n");
    return end == std::string::npos ? text : text.Left(static_cast<int>(end));
}

// Holds the busy hook on for a scope.
class BusyScope {
public:
    explicit BusyScope(const std::function<void(bool)>& hook) : m_hook(hook)
    {
        if (m_hook)
            m_hook(true);
    }
    // Runs on early returns and exceptions too, so the busy state set by the constructor ends on
    // every path.
    ~BusyScope()
    {
        if (m_hook)
            m_hook(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    // A reference, so the hook must outlive the scope and must not be replaced while it is held.
    const std::function<void(bool)>& m_hook;
};

} // namespace

void RecordListRow::Empty()
{
    // -1 matches no requested row, so GetRow reads the slot again; the record of -1 below keeps
    // other rows from stepping off its page and item.
    row = -1;
    for (CStyledString& text : texts)
        text.Empty();
    page = 0;
    item = 0;
    record = -1;
}

// Besides the texts this drops the stored cursor positions, which mean nothing once the sorted
// list is another one.
void RecordListModel::ClearCache()
{
    for (RecordListRow& slot : m_cache)
        slot.Empty();
}

const RecordListRow& RecordListModel::GetRow(int32_t n)
{
    if (n < 0 || n >= RowCount() || !m_list) {
        m_none.Empty();
        return m_none;
    }
    // Rows 5, 105 and 205 share slot 5, so the returned reference shows row n only until another
    // row of that slot is read or the slot is emptied as a neighbour.
    RecordListRow& slot = m_cache[static_cast<size_t>(n % kRecordListCacheRows)];
    if (slot.row == n)
        return slot;
    slot.Empty();
    // Numbered before the read: a row that fails is not read again on the next paint.
    slot.row = n;

    int32_t record = -1;
    // Adding 99 instead of subtracting 1 keeps the index from going negative: row 0 looks at slot
    // 99, row 200 also at slot 99 (row 199).
    RecordListRow& before =
        m_cache[static_cast<size_t>((n + kRecordListCacheRows - 1) % kRecordListCacheRows)];
    RecordListRow& after = m_cache[static_cast<size_t>((n + 1) % kRecordListCacheRows)];
    if (n > 0 && before.row == n - 1 && before.record >= 0) {
        // The one cursor serves every read and may stand anywhere, so it is put back on the
        // neighbour before it steps.
        m_cursor.Position().SetPosition(before.page, before.item, BTreeCursor::onItem);
        record = m_cursor.Step(m_listSet, m_ascending);
    } else {
        if (n > 0)
            before.Empty();
        if (after.row == n + 1 && after.record >= 0) {
            m_cursor.Position().SetPosition(after.page, after.item, BTreeCursor::onItem);
            // Row n lies before row n + 1, so this step goes against the list's direction.
            record = m_cursor.Step(m_listSet, !m_ascending);
        } else {
            after.Empty();
            // The cheaper way comes first: a few steps from a cached row, then a count from an end
            // of the list.
            record = StepFromNearbyRow(n);
            if (record < 0)
                record = SeekRow(n);
        }
    }
    // The slot keeps its row number with record -1, so the next call returns it from the cache and
    // no step starts from it.
    if (record < 0) {
        ReportFailure(slot, IDS_DATABASE_DAMAGED, {});
        return slot;
    }
    // The position is stored for later steps from this row, and the record number must be set
    // before FillRow, which reads the record by it.
    slot.page = m_cursor.Position().Page();
    slot.item = m_cursor.Position().Index();
    slot.record = record;
    FillRow(slot);
    return slot;
}

int32_t RecordListModel::StepFromNearbyRow(int32_t n)
{
    // Less than the cache, so a slot found is the row itself, not one a lap away.
    constexpr int32_t kNear = kRecordListCacheRows / 2;
    // Starts at 2 because GetRow has already tried both neighbours. The nearest cached row wins:
    // for row 50 with row 47 cached, d is 3 and three forward steps reach it.
    for (int32_t d = 2; d <= kNear; ++d) {
        for (const int32_t from : {n - d, n + d}) {
            if (from < 0 || from >= RowCount())
                continue;
            const RecordListRow& slot = m_cache[static_cast<size_t>(from % kRecordListCacheRows)];
            if (slot.row != from || slot.record < 0)
                continue;
            m_cursor.Position().SetPosition(slot.page, slot.item, BTreeCursor::onItem);
            const bool forward = from < n ? m_ascending : !m_ascending;
            int32_t record = -1;
            for (int32_t step = 0; step < d; ++step) {
                record = m_cursor.Step(m_listSet, forward);
                // A failed step ends the whole search rather than trying a farther row; GetRow
                // then falls back to SeekRow.
                if (record < 0)
                    return -1;
            }
            return record;
        }
    }
    return -1;
}

// Expects n inside the list, as GetRow has checked. Both ends are one move away and go without the
// busy hook.
int32_t RecordListModel::SeekRow(int32_t n)
{
    const int32_t count = RowCount();
    if (n == 0)
        return m_cursor.MoveToNth(0, m_listSet, m_ascending);
    if (n == count - 1)
        return m_cursor.MoveToNth(0, m_listSet, !m_ascending);
    BusyScope busy(m_hooks.onBusy);
    // The smaller distance is the length of the walk that would be needed. Only a long one is
    // worth comparing the sets for, and an item's ordinal equals the row only when no item is
    // skipped.
    if (std::min(n, count - 1 - n) >= kCountedWalkLimit && ListIsTheSet()) {
        const int32_t record = m_cursor.MoveToItem(static_cast<uint32_t>(n), m_ascending);
        if (record >= 0)
            return record;
    }
    if (n < count / 2)
        return m_cursor.MoveToNth(n, m_listSet, m_ascending);
    // In a list of 1000, row 900 is member 99 counted in the opposite direction.
    return m_cursor.MoveToNth(count - n - 1, m_listSet, !m_ascending);
}

void RecordListModel::ReportFailure(const RecordListRow& slot, unsigned messageId,
                                    const std::string& text, std::exception_ptr failure)
{
    // The slot's record is still -1 when the cursor found none, and is the record's number when
    // reading it failed, so the hook can tell the two apart.
    if (m_hooks.onReadFailure)
        m_hooks.onReadFailure({slot.row, slot.record, messageId, text, std::move(failure)});
}

bool RecordListModel::ReadRecordOf(RecordListRow& slot, DBRecord& record)
{
    if (!m_doc)
        return false;
    if (!m_doc->ContainsRecord(slot.record)) {
        ReportFailure(slot, IDS_DATABASE_DAMAGED, {});
        return false;
    }
    try {
        m_doc->ReadRecord(record, slot.record);
        return true;
    } catch (const CUserException&) {
        return false; // reported where it was raised
    } catch (const std::exception& e) {
        // The exception pointer keeps the exception alive after this handler, so the hook can hold
        // it until the paint is over.
        ReportFailure(slot, 0, e.what(), std::current_exception());
        return false;
    }
}

void RecordListModel::FillRow(RecordListRow& slot)
{
    DBRecord record;
    // After a failed read the texts stay empty, but the slot keeps its record and position, so
    // nearby rows can still step from it.
    if (!ReadRecordOf(slot, record))
        return;
    // The column index also indexes the slot's texts, so there must never be more than
    // kRecordListColumns columns.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const uint8_t code = m_columns[i].code;
        CStyledString& text = slot.texts[i];
        if (code == kColumnRecordId) {
            text = record.GetRecordIdText();
        } else if (code == kColumnWorkform) {
            const WorkformListBase& workforms = m_doc->GetDatabase().GetWorkforms();
            const WorkformDefinition* definition = workforms.FindById(record.GetWorkform());
            // The list answers an unknown id with its default definition.
            const bool known = definition && (definition != workforms.GetDefaultDefinition() ||
                                              definition->GetId() == record.GetWorkform());
            text = known ? definition->GetName() : kUnknownWorkformName;
        } else if (IsFieldCode(code)) {
            text = FirstLine(record.GetField(static_cast<int8_t>(code)));
            // A whole journal's title is its journal title (as the title sort takes it).
            if (code == kColumnTitle && text.IsEmpty())
                text = FirstLine(record.GetField(kJournalTitleField));
        }
        // Any other code (from a stored layout) shows an empty column.
    }
}

// The walk's place is held only in the shared cursor, so visit must not read rows or otherwise
// move it. Nothing is visited when the first row has no record, and a failed step ends the walk
// with the earlier rows already visited.
void RecordListModel::ForEachRecordInRows(int32_t first, int32_t last,
                                          const std::function<void(int32_t)>& visit)
{
    const RecordListRow& start = GetRow(first);
    if (start.record < 0)
        return;
    BusyScope busy(m_hooks.onBusy);
    visit(start.record);
    // GetRow may have answered from the cache without moving the cursor.
    m_cursor.Position().SetPosition(start.page, start.item, BTreeCursor::onItem);
    for (int32_t r = first + 1; r <= last; ++r) {
        const int32_t record = m_cursor.Step(m_listSet, m_ascending);
        if (record < 0)
            return;
        visit(record);
    }
}

int32_t RecordListModel::CountBefore(int32_t number)
{
    if (!m_list || !m_listSet.Contains(number))
        return -1;
    BusyScope busy(m_hooks.onBusy);
    const int32_t first = m_cursor.MoveToNth(0, m_listSet, m_ascending);
    if (first < 0)
        return -1;
    // Tested apart because StepToMember looks only past the cursor's position, and its 0 stands
    // for not found.
    if (first == number)
        return 0;
    RecordSet target;
    target.Add(number);
    // A record near the top is walked to; a farther one is found through the list's leaf
    // counts, which read each leaf once (an item walk reads every item each time).
    if (RowCount() > kCountedWalkLimit && ListIsTheSet()) {
        // The steps taken from row 0 are the row number itself; 0 means the record was not met
        // within the limit.
        const int32_t near =
            m_cursor.StepToMember(m_listSet, target, m_ascending, kCountedWalkLimit);
        if (near > 0)
            return near;
        const int32_t row = RowOfRecordByKey(number);
        if (row >= 0)
            return row;
        // The walk and the key lookup have moved the cursor; the full count must start from row 0
        // again.
        m_cursor.MoveToNth(0, m_listSet, m_ascending);
    }
    const int32_t passed = m_cursor.StepToMember(m_listSet, target, m_ascending);
    return passed > 0 ? passed : -1;
}

bool RecordListModel::ListIsTheSet()
{
    // The list holds each of the database's records once: the whole database is just its items.
    return m_doc && m_list && m_list->ObjectCount() == static_cast<uint32_t>(RowCount()) &&
           m_listSet.IsEqual(m_doc->GetAllRecords());
}

// The record is read in full because ItemRowOf takes the record, not its number. Failures are not
// reported here: CountBefore falls back to walking.
int32_t RecordListModel::RowOfRecordByKey(int32_t number)
{
    if (!m_doc || !m_doc->ContainsRecord(number))
        return -1;
    DBRecord record;
    try {
        m_doc->ReadRecord(record, number);
    } catch (const std::exception&) {
        return -1; // the walk needs only the number
    }
    return m_cursor.ItemRowOf(record, m_ascending);
}

int32_t RecordListModel::RowOfRecord(int32_t record)
{
    return CountBefore(record);
}

int32_t RecordListModel::RowOfText(const std::string& text)
{
    const int32_t count = RowCount();
    if (count == 0 || !m_list)
        return -1;
    BusyScope busy(m_hooks.onBusy);
    const int32_t row = m_cursor.SeekTextRow(text, m_listSet, m_ascending);
    // With ten rows, an answer of 10 becomes row 9.
    return row < count ? row : count - 1;
}

// Uses the document unchecked, so callers test m_doc first.
const RecordSet& RecordListModel::Marked()
{
    return m_doc->GetDatabase().GetMarkedRecords();
}

bool RecordListModel::IsRowMarked(int32_t row)
{
    const RecordListRow& slot = GetRow(row);
    return m_doc && slot.record >= 0 && Marked().Contains(slot.record);
}

int32_t RecordListModel::MarkedRowFromEnd(bool fromFirst)
{
    const int32_t count = RowCount();
    if (!m_doc || !m_list || count == 0)
        return -1;
    const bool forward = fromFirst ? m_ascending : !m_ascending;
    const int32_t end = m_cursor.MoveToNth(0, m_listSet, forward);
    if (end < 0)
        return -1;
    int32_t passed = 0;
    // The end row is tested by itself, since the steps begin with the row after it.
    if (!Marked().Contains(end)) {
        passed = m_cursor.StepToMember(m_listSet, Marked(), forward);
        if (passed == 0)
            return -1;
    }
    // Counted from the last row, two steps in a list of ten give row 7.
    return fromFirst ? passed : count - passed - 1;
}

int32_t RecordListModel::FirstMarkedRow()
{
    return MarkedRowFromEnd(true);
}

int32_t RecordListModel::LastMarkedRow()
{
    return MarkedRowFromEnd(false);
}

// The current row's own mark does not count. From row 4, three steps give row 7 forward or row 1
// backward.
int32_t RecordListModel::MarkedRowFromCurrent(bool forward)
{
    if (!m_doc || m_currentRecord < 0 || m_currentRow < 0 || m_currentRow >= RowCount())
        return -1;
    const RecordListRow& slot = GetRow(m_currentRow);
    if (slot.record < 0)
        return -1;
    m_cursor.Position().SetPosition(slot.page, slot.item, BTreeCursor::onItem);
    const int32_t passed =
        m_cursor.StepToMember(m_listSet, Marked(), forward ? m_ascending : !m_ascending);
    if (passed == 0)
        return -1;
    return forward ? m_currentRow + passed : m_currentRow - passed;
}

int32_t RecordListModel::NextMarkedRow()
{
    return MarkedRowFromCurrent(true);
}

int32_t RecordListModel::PreviousMarkedRow()
{
    return MarkedRowFromCurrent(false);
}

} // namespace qx
