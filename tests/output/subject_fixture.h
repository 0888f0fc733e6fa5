// A small database for subject bibliography tests: records with authors, keywords, dates and
// call numbers, an in-memory style whose entries are the title and a period, and helpers that
// build a subject index over it and read its rows back.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "output/subject/subject_index.h"
#include "tests/output/citation_fixture.h"

namespace qx::test {

struct SubjectRecord {
    std::string id;
    std::string title;
    std::string authors;
    std::string keywords;
    std::string date;
    std::string callNumber;
    int16_t workform = 0;
};

struct SubjectFixture : CitationFixture {
    SubjectFixture()
    {
        BibliographyEntryFormat entry;
        entry.templateText = CStyledString(StoredTemplate("{T}."));
        style.StoreEntryFormat(kDefaultReferenceType, entry);
    }

    int32_t AddSubjectRecord(const SubjectRecord& r)
    {
        DBRecord record;
        record.SetRecordIdText(r.id);
        record.SetWorkform(r.workform);
        const std::pair<int, const std::string*> fields[] = {
            {1, &r.authors}, {4, &r.title}, {45, &r.keywords}, {20, &r.date}, {44, &r.callNumber}};
        for (const auto& [field, text] : fields) {
            if (!text->empty())
                record.SetField(field, CStyledString(*text));
        }
        const int32_t number = db().NextFreeRecordNumber();
        db().AddRecord(record, number);
        return number;
    }

    // Three records: the shared fixture of the stream and save tests.
    void AddThree()
    {
        AddSubjectRecord(
            {"1", "Cats at home", "Smith, John//Jones, Kay", "Cats/Pets", "1995", "QA76 / QA77"});
        AddSubjectRecord({"2", "Dogs", "Brown, Lee", "Dogs\rPets", "1995-1997", "QA100"});
        AddSubjectRecord({"3", "Birds", "Smith, John", "Birds", "n.d.", ""});
        db().FlushHeader();
    }

    // An index of the given subject bits (bit f + 1 for field f) over all records.
    std::unique_ptr<SubjectIndex> Index(std::initializer_list<int> bits, bool eachAuthor = true,
                                        bool split = false)
    {
        SubjectFieldOptions options;
        for (int bit : bits)
            options.fields.Set(bit);
        options.eachAuthorSeparately = eachAuthor;
        options.splitOtherFields = split;
        return BuildSubjectIndex(db(), db().GetAllRecords(), options);
    }

    // The rows: each term's text and its number of records.
    static std::vector<std::pair<std::string, int>> TermRows(SubjectIndex& index)
    {
        std::vector<std::pair<std::string, int>> rows;
        for (int32_t row = 0; row < index.GetTermCount(); ++row) {
            RecordSet set;
            EXPECT_TRUE(index.ReadRow(row, set));
            rows.emplace_back(set.GetName().GetText(), set.Count());
        }
        return rows;
    }
};

} // namespace qx::test
