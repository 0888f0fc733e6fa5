// Test helper: a key file holding one index of each kind the way a database keeps them (their
// tree headers after the key file's own fields), over the General collation, two small stop
// lists and a workform list of three names; and a fixture that keeps such a file open.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "database/collation/language_sort.h"
#include "database/fields/workform_definition.h"
#include "database/fields/workform_list.h"
#include "database/index/date_index.h"
#include "database/index/term_index.h"
#include "database/index/word_prefix_index.h"
#include "database/index/workform_index.h"
#include "database/record.h"
#include "database/storage/key_file.h"
#include "platform/archive.h"
#include "tests/support/temp_dir.h"

namespace qx::test {

inline constexpr int16_t kBookWorkform = 1;
inline constexpr int16_t kJournalWorkform = 0;
inline constexpr int16_t kThesisWorkform = 12;

struct IndexContext {
    IndexContext()
    {
        workforms.Add(std::make_unique<WorkformDefinition>("Journal Article", kJournalWorkform,
                                                           WorkformLabels{}, ""));
        workforms.Add(
            std::make_unique<WorkformDefinition>("Book", kBookWorkform, WorkformLabels{}, ""));
        workforms.Add(
            std::make_unique<WorkformDefinition>("Thesis", kThesisWorkform, WorkformLabels{}, ""));
    }
    CLanguageSort general{1};
    StopWordList authorStops{"van"};
    StopWordList genericStops{"The\nA"};
    TermKeyContext terms{general, authorStops, genericStops};
    WorkformList workforms{1};
};

class IndexKeyFile : public KeyFile {
public:
    explicit IndexKeyFile(IndexContext& context)
        : workform(context.workforms), author(TermIndexKind::Author, context.terms),
          journal(TermIndexKind::Journal, context.terms),
          title(TermIndexKind::Title, context.terms), keyword(TermIndexKind::Keyword, context.terms)
    {
    }
    void SerializeHeader(CArchive& ar) override
    {
        KeyFile::SerializeHeader(ar);
        for (BTree* tree : Trees())
            tree->Serialize(ar);
    }
    void InitHeader() override
    {
        AttachTrees();
        KeyFile::InitHeader();
    }
    void ReadHeader() override
    {
        AttachTrees();
        KeyFile::ReadHeader();
    }

    // In the order the database calls them.
    void AddRecord(const DBRecord& r)
    {
        workform.AddRecord(r);
        for (FieldIndex* index : FieldIndexes())
            index->AddRecord(r);
    }
    void UpdateRecord(const DBRecord& oldRecord, const DBRecord& newRecord)
    {
        workform.UpdateRecord(oldRecord, newRecord);
        for (FieldIndex* index : FieldIndexes())
            index->UpdateRecord(oldRecord, newRecord);
    }
    void RemoveRecord(const DBRecord& r)
    {
        workform.RemoveRecord(r);
        for (FieldIndex* index : FieldIndexes())
            if (index != &words)
                index->RemoveRecord(r);
        words.RemoveRecordPrefixes(r);
    }

    std::vector<BTree*> Trees()
    {
        return {&workform.Tree(),  &author.Tree(),  &journal.Tree(), &title.Tree(),
                &date.StartTree(), &date.EndTree(), &keyword.Tree(), &words.Tree()};
    }
    std::vector<FieldIndex*> FieldIndexes()
    {
        return {&author, &journal, &title, &date, &keyword, &words};
    }

    WorkformIndex workform;
    TermIndex author;
    TermIndex journal;
    TermIndex title;
    DateIndex date;
    TermIndex keyword;
    WordPrefixIndex words;

private:
    void AttachTrees()
    {
        for (BTree* tree : Trees())
            tree->Attach(this);
    }
};

using RecordFields = std::vector<std::pair<int, CStyledString>>;

// An open IndexKeyFile, records to feed it and the set of all records added.
class IndexTestBase : public ::testing::Test {
protected:
    IndexTestBase()
    {
        file.SetPath(dir.File("refs.qdx"));
        file.Create();
        Open();
    }
    ~IndexTestBase() override { file.Close(); }
    void Open()
    {
        CFileException error;
        ASSERT_TRUE(file.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error))
            << error.GetErrorMessage();
    }

    // A record kept by the fixture, so an update can be given the stored and the edited one.
    DBRecord& Record(int32_t n, const RecordFields& fields, int16_t workform = kJournalWorkform)
    {
        records.push_back(std::make_unique<DBRecord>());
        DBRecord& r = *records.back();
        r.SetRecordNumber(n);
        r.SetWorkform(workform);
        for (const auto& [code, text] : fields)
            r.SetField(code, text);
        return r;
    }
    // A record added to every index.
    DBRecord& Add(int32_t n, const RecordFields& fields, int16_t workform = kJournalWorkform)
    {
        DBRecord& r = Record(n, fields, workform);
        file.AddRecord(r);
        allRecords.Add(n);
        return r;
    }

    TempDir dir;
    IndexContext context;
    IndexKeyFile file{context};
    std::vector<std::unique_ptr<DBRecord>> records;
    RecordSet allRecords;
};

} // namespace qx::test
