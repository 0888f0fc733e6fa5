// A database document with generated records shown in a record list model over a grid
// without a window: record i (1-based) has the ID "i", author "Author <n>" with n running
// down, title "Title <i>" and year 1900 + i % 50.
#pragma once

#include <string>
#include <vector>

#include "database/db_document.h"
#include "database/index/sorted_record_list.h"
#include "database/lists/record_list_model.h"
#include "database/record.h"
#include "database/storage/btree_cursor.h"
#include "foundation/grid/grid_state.h"
#include "tests/database/db_document_fixture.h"

namespace qx::test {

struct RecordListFixture : DocumentFixture {
    // Adds `count` records; answers their numbers in the order added.
    std::vector<int32_t> AddListRecords(int count)
    {
        std::vector<int32_t> numbers;
        for (int i = 1; i <= count; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i));
            char author[32];
            std::snprintf(author, sizeof author, "Author %05d", count - i);
            record.SetField(1, CStyledString(author));
            record.SetField(4, CStyledString("Title " + std::to_string(i)));
            record.SetField(20, CStyledString(std::to_string(1900 + i % 50)));
            const int32_t number = db().NextFreeRecordNumber();
            db().AddRecord(record, number);
            numbers.push_back(number);
        }
        db().FlushHeader();
        return numbers;
    }
    // The model on the grid, showing the database's records in order 0 ascending.
    void ShowAll()
    {
        grid.SetViewSize(400, 20 * grid.GetRowHeight());
        model.SetGrid(&grid);
        model.SetDocument(doc.get());
        model.Hooks().onReadFailure = [this](const RowReadFailure& f) { failures.push_back(f); };
        model.Hooks().onBeep = [this] { ++beeps; };
        model.SetColumns(RecordListModel::ColumnsOf(RecordListLayout()));
        model.ShowSet(db().GetAllRecords());
    }
    // The record numbers of the model's list, in list order, read from the sorted list itself.
    std::vector<int32_t> ListOrder(unsigned order, bool ascending, const RecordSet& set)
    {
        SortedRecordListRef list(doc->Sorts().GetSortIndex(order, set));
        std::vector<int32_t> numbers;
        BTreeCursor at(list.Get());
        for (bool more = at.MoveFirst(); more; more = at.MoveNext()) {
            const int32_t number = SortedRecordList::ItemRecordNumber(at.GetKey());
            if (set.Contains(number))
                numbers.push_back(number);
        }
        if (!ascending)
            std::reverse(numbers.begin(), numbers.end());
        return numbers;
    }
    std::vector<int32_t> SelectedRows()
    {
        std::vector<int32_t> rows;
        for (int32_t r = 0; r < model.RowCount(); ++r)
            if (model.IsRowSelected(r))
                rows.push_back(r);
        return rows;
    }

    ScriptedProgressFactory progress;
    GridState grid;
    RecordListModel model;
    std::vector<RowReadFailure> failures;
    int beeps = 0;
};

} // namespace qx::test
