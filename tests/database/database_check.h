// What the crash and power-loss harnesses check of a database that opened after its writer
// died: every record stored before the last completed flush is there and whole and found in
// the title and author indexes, every tree of both files keeps its invariants, and every
// maintained sort index holds one item per record. Also the records they write and the
// prompt that answers every question yes. Header-only.
#pragma once

#include <cstdint>
#include <string>

#include "database/db_database.h"
#include "platform/prompt.h"
#include "resources/strings_database.h"
#include "tests/database/btree_check.h"
#include "tests/database/db_database_test_access.h"

namespace qx::test {

// Answers yes or OK to every question (or no and Cancel, when told) and keeps the texts.
class AgreeingPrompt : public PromptService {
public:
    explicit AgreeingPrompt(bool agree = true) : m_agree(agree), m_previous(SetPromptService(this))
    {
    }
    ~AgreeingPrompt() override { SetPromptService(m_previous); }
    int Show(const std::string& text, unsigned style, unsigned helpContext) override
    {
        ++shown;
        texts.push_back(text);
        messageIds.push_back((style & MB_TYPEMASK) == MB_OK ? helpContext : 0);
        const unsigned buttons = style & MB_TYPEMASK;
        if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
            return m_agree ? IDYES : IDNO;
        return m_agree || buttons == MB_OK ? IDOK : IDCANCEL;
    }
    int shown = 0;
    std::vector<std::string> texts;
    std::vector<unsigned> messageIds; // of messages (OK boxes) by their string id; 0 for questions

private:
    bool m_agree;
    PromptService* m_previous;
};

// The record stored under number n: its contents follow from n alone, with sizes from a few
// bytes to a few chunks, so a record that comes back changed is seen.
inline void MakeCrashRecord(DBRecord& record, int32_t n)
{
    record.SetRecordIdText(std::to_string(n + 1));
    record.SetField(1, CStyledString("Author" + std::to_string(n % 17) + ", A."));
    record.SetField(4, CStyledString("Title of record " + std::to_string(n) +
                                     std::string(static_cast<size_t>(n * 37 % 700), 'x')));
    record.SetField(12, CStyledString(std::to_string(1950 + n % 60)));
}

// Adds the record made for the next free number.
inline void AddCrashRecord(DBDatabase& db)
{
    DBRecord record;
    const int32_t n = db.NextFreeRecordNumber();
    MakeCrashRecord(record, n);
    db.AddRecord(record, n);
}

inline bool SameAsMade(const DBRecord& record, int32_t n)
{
    DBRecord expected;
    MakeCrashRecord(expected, n);
    for (int field : {1, 4, 12})
        if (record.GetField(field).GetText() != expected.GetField(field).GetText())
            return false;
    return record.GetRecordIdText() == expected.GetRecordIdText();
}

// Whether the messages shown are a read-only open's refusal of a key file it would have to
// rebuild (the writer's open asks instead).
inline bool RefusedKeyFileReadOnly(const std::vector<unsigned>& messageIds)
{
    return messageIds == std::vector<unsigned>{IDS_KEY_FILE_DAMAGED_READ_ONLY} ||
           messageIds == std::vector<unsigned>{IDS_KEY_FILE_REBUILD_READ_ONLY};
}

struct DatabaseCheck {
    uint32_t checked = 0, missing = 0, changed = 0;
    uint32_t unindexed = 0; // a record missing from an index, or an index breaking its rules
    std::string firstProblem;
};

inline bool InIndex(TermIndex& index, const CStyledString& field, int32_t n)
{
    RecordSet found;
    index.LookupRecordSet(index.TermKeyOf(field), found);
    return found.Contains(n);
}

// Records 0 to durable - 1, then every index.
inline DatabaseCheck CheckDatabase(DBDatabase& db, uint32_t durable)
{
    DBIndexSet& indexes = DBDatabaseTestAccess::Indexes(db);
    DatabaseCheck check;
    const auto note = [&](uint32_t& count, const std::string& what) {
        ++count;
        if (check.firstProblem.empty())
            check.firstProblem = what;
    };
    for (uint32_t n = 0; n < durable; ++n) {
        ++check.checked;
        const int32_t number = static_cast<int32_t>(n);
        try {
            DBRecord record;
            if (!db.GetAllRecords().Contains(number)) {
                note(check.missing, "record " + std::to_string(n) + " missing");
                continue;
            }
            db.ReadRecord(record, number);
            if (!SameAsMade(record, number))
                note(check.changed, "record " + std::to_string(n) + " changed");
            if (!InIndex(indexes.GetTitleIndex(), record.GetField(4), number) ||
                !InIndex(indexes.GetAuthorIndex(), record.GetField(1), number))
                note(check.unindexed, "record " + std::to_string(n) + " not indexed");
        } catch (const std::exception&) {
            note(check.missing, "record " + std::to_string(n) + " unreadable");
        }
    }
    try {
        const uint32_t records = static_cast<uint32_t>(db.GetAllRecords().Count());
        const BTree* trees[] = {
            &DBDatabaseTestAccess::RecordTree(db), &indexes.GetWorkformIndex().Tree(),
            &indexes.GetAuthorIndex().Tree(),      &indexes.GetJournalIndex().Tree(),
            &indexes.GetTitleIndex().Tree(),       &indexes.GetDateIndex().StartTree(),
            &indexes.GetDateIndex().EndTree(),     &indexes.GetKeywordIndex().Tree(),
            &indexes.GetWordPrefixIndex().Tree(),  &indexes.GetDuplicateIndex().Tree()};
        for (const BTree* tree : trees)
            if (const std::string problem = CheckBTree(*tree); !problem.empty())
                note(check.unindexed, problem);
        for (unsigned i = 0; i < kSortIndexCount; ++i) {
            SortedRecordList& list = indexes.GetSortIndex(i);
            if (!db.GetIndexes().GetSortSpec(i).maintained)
                continue;
            if (list.Header().itemCount != records)
                note(check.unindexed, "sort index " + std::to_string(i) + " count");
            if (const std::string problem = CheckBTree(list); !problem.empty())
                note(check.unindexed, problem);
        }
    } catch (const std::exception& e) {
        note(check.unindexed, e.what());
    }
    return check;
}

} // namespace qx::test
