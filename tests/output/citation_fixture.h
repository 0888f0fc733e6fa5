// Test helpers for the citation engine: a database document with records built in code, and
// in-memory output styles with numbered or author/date citations.
#pragma once

#include <string>

#include "database/record.h"
#include "output/citations/citation_entry.h"
#include "output/citations/citation_keys.h"
#include "styles/output_style_doc.h"
#include "tests/database/db_document_fixture.h"
#include "tests/styles/stored_template.h"

namespace qx::test {

// Builds the records and the output style that citation tests work on. A derived test shapes the
// shared style with the Make functions, stores records with Add and passes the returned numbers to
// Cite, which wraps them as entries for the code under test. The Make functions write under
// kDefaultReferenceType and edit the settings in place, so a later call replaces what an earlier
// one stored there.
struct CitationFixture : DocumentFixture {
    // The style is a member, not a heap object, so the document must not delete itself when it is
    // closed or released.
    CitationFixture() { style.m_bAutoDelete = false; }

    // Adds a record; answers its number.
    int32_t Add(const std::string& authors, const std::string& title, const std::string& date,
                const std::string& journal = {})
    {
        DBRecord record;
        record.SetRecordIdText(std::to_string(++m_ids));
        // An empty argument leaves its field unset. Several authors go into field 1 with "\r"
        // between them.
        if (!authors.empty())
            record.SetField(1, CStyledString(authors));
        if (!title.empty())
            record.SetField(4, CStyledString(title));
        if (!journal.empty())
            record.SetField(10, CStyledString(journal));
        if (!date.empty())
            record.SetField(20, CStyledString(date));
        // The number must be used before the next one is asked for, or two records could claim the
        // same one.
        const int32_t number = db().NextFreeRecordNumber();
        db().AddRecord(record, number);
        return number;
    }

    CitationEntry Cite(int32_t record, bool grouped = false, CitationOptions options = {})
    {
        // The 0 is the citation number: the entry starts out unnumbered. A grouped entry joins the
        // citation of the entry before it.
        return CitationEntry(doc.get(), record, 0, grouped, std::move(options));
    }

    // "[" number "]" citations with "," between numbers and "-" in ranges.
    void
    MakeNumberedStyle(const CStyledString& firstCitation = CStyledString(StoredTemplate("{N}")))
    {
        CitationFormat format;
        format.templateText = firstCitation;
        style.StoreFirstCitationFormat(kDefaultReferenceType, format);
        InTextCitationSettings& inText = style.Style().inTextSettings;
        inText.leftDelimiter = CStyledString("[");
        inText.rightDelimiter = CStyledString("]");
        inText.citationSeparator = CStyledString(",");
        inText.rangeSeparator = CStyledString("-");
        inText.useNumberRanges = 1;
    }

    // "(" last names ", " four-digit year ")" citations, "; " between them, " & " between two
    // authors.
    void MakeAuthorDateStyle()
    {
        CitationFormat format;
        format.templateText = CStyledString(StoredTemplate("{A}, {253}"));
        // All author sheets get the same settings, so it does not matter which one the formatter
        // picks.
        for (auto& sheet : format.authors) {
            sheet.names.firstNameOrder = 3;
            sheet.names.otherNameOrder = 3;
            sheet.separators.twoAuthorSeparator = CStyledString(" & ");
        }
        for (auto& date : format.dates)
            date.yearFormat = 0;
        style.StoreFirstCitationFormat(kDefaultReferenceType, format);
        InTextCitationSettings& inText = style.Style().inTextSettings;
        inText.leftDelimiter = CStyledString("(");
        inText.rightDelimiter = CStyledString(")");
        inText.citationSeparator = CStyledString("; ");
        inText.useNumberRanges = 0;
    }

    // The "<Default>" entry "Author. Title. *Journal* date." with four-digit years.
    void MakeJournalEntryStyle()
    {
        BibliographyEntryFormat entry;
        CStyledString text(StoredTemplate("{A}. {T}. "));
        const std::string journal = StoredTemplate("{10}");
        // The run's length comes from the stored form of the token, which need not be as long as
        // the shorthand "{10}".
        text.AppendRun(journal.data(), static_cast<int>(journal.size()),
                       FormatRun(FormatRun::kItalic, 0, "", static_cast<int>(journal.size())));
        text += CStyledString(StoredTemplate(" {20}."));
        entry.templateText = text;
        for (DateFormatPage& date : entry.dates)
            date.yearFormat = 0;
        style.StoreEntryFormat(kDefaultReferenceType, entry);
    }

    // The generic stop list of the settings' default; no author stop words.
    static CitationSortSettings SortSettings()
    {
        CitationSortSettings settings;
        // With these words "The Beowulf poem" sorts as "BEOWULF POEM".
        settings.genericStops = StopWordList("a\nan\nthe\nl\nla\nle\nles");
        return settings;
    }

    COutputStyleDoc style;

private:
    int m_ids = 0;
};

} // namespace qx::test
