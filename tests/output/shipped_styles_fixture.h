// A database of references and the output styles the build ships, for tests that check each
// style's bibliography entries and in-text citations against its manual.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/fields/built_in_workforms.h"
#include "database/fields/workform_list.h"
#include "database/lists/list_file.h"
#include "foundation/files/paths.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"
#include "output/bibliography/record_list_output.h"
#include "output/citations/citation_list_formatter.h"
#include "output/citations/reference_list_writer.h"
#include "output/styled_string_output.h"
#include "styles/format/journal_list_lookup.h"
#include "styles/output_style_doc.h"
#include "tests/output/citation_fixture.h"

namespace qx::test {

// One field of a reference, UTF-8, stored in the code page of its character set.
struct Field {
    int number;
    std::string text;
    uint8_t charset = 0;
};

struct Reference {
    uint16_t workform;
    std::vector<Field> fields;
};

constexpr uint8_t kCentralEurope = 238;
constexpr uint8_t kChinese = 134;

// Stored text of a UTF-8 field: one run in its code page.
inline CStyledString Stored(const Field& field)
{
    const std::string bytes =
        Utf8ToStored(field.text, CodePageOfRun(FormatRun::kSourceWindows, field.charset));
    CStyledString text;
    text.AppendRun(bytes.data(), static_cast<int>(bytes.size()),
                   FormatRun(0, 0, "", static_cast<int>(bytes.size()), field.charset));
    return text;
}

// A styled text as UTF-8, each run in its own code page.
inline std::string Utf8Of(const CStyledString& text)
{
    std::string utf8;
    int at = 0;
    for (const FormatRun& run : text.GetRuns()) {
        utf8 += StoredToUtf8(std::string_view(text.GetText()).substr(at, run.length),
                             CodePageOfRun(run.sourceSet, run.charSet));
        at += run.length;
    }
    return utf8;
}

// The journal lists the styles name, read from the files the build made.
inline void OpenShippedJournalLists()
{
    JournalListOpenerSlot().Install([](const std::string& path) -> JournalTitleLookup {
        auto file = std::make_shared<ListFile>(kJournalListFileKind);
        file->SetPath(path);
        CFileException error;
        if (!file->OpenFile(CFile::modeRead | CFile::shareDenyWrite, &error))
            return {};
        return [file](const CStyledString& title) {
            CStyledString out;
            file->LookupListEntry(title, out);
            return out;
        };
    });
}
struct ShippedStylesFixture : CitationFixture {
    ShippedStylesFixture()
    {
        // The program's workforms: a record's workform says which fields it uses.
        for (const BuiltInWorkform& workform : BuiltInWorkforms()) {
            FieldSet used;
            for (const auto& [field, label] : workform.fields)
                used.Set(field);
            if (!TheWorkformList().Exists(workform.id))
                TheWorkformList().Add(std::make_unique<WorkformDefinition>(
                    workform.name, workform.id, used, BuiltInWorkformLabels(workform), ""));
        }
        // Styles name their journal lists beside the program: the build folder.
        SetProgramFolder(std::filesystem::path(QX_SHIPPED_STYLES_DIR).parent_path());
        OpenShippedJournalLists();
    }
    ~ShippedStylesFixture() override { SetProgramFolder({}); }

    // Adds the references as records, their numbers after those added before.
    void AddReferences(const std::vector<Reference>& references)
    {
        for (const Reference& reference : references) {
            DBRecord record;
            record.SetWorkform(static_cast<int16_t>(reference.workform));
            record.SetRecordIdText(std::to_string(numbers.size() + 1));
            for (const Field& field : reference.fields)
                record.SetField(field.number, Stored(field));
            const int32_t number = db().NextFreeRecordNumber();
            db().AddRecord(record, number);
            numbers.push_back(number);
        }
        db().FlushHeader();
    }

    void Open(const std::string& name)
    {
        const std::filesystem::path path =
            std::filesystem::path(QX_SHIPPED_STYLES_DIR) / (name + ".qos");
        owned = std::make_unique<COutputStyleDoc>();
        owned->m_bAutoDelete = false;
        ASSERT_TRUE(owned->OpenFile(path, kOpenReadOnly)) << path;
        stylePath = path.string();
    }

    // The bibliography of every record, in record order, as "Print Bibliography" writes it.
    std::vector<std::string> Bibliography()
    {
        StyledStringSink sink;
        WriteBibliography(sink);
        std::vector<std::string> lines;
        std::istringstream text(Utf8Of(sink.GetString()));
        for (std::string line; std::getline(text, line, '\r');)
            lines.push_back(line);
        return lines;
    }
    void WriteBibliography(StyledOutputSink& sink)
    {
        RecordSet all;
        for (int32_t number : numbers)
            all.Add(number);
        ReferenceListSettings list = owned->Style().referenceListSettings;
        list.order = 0; // record number: the rows' order
        WriteBibliography(sink, all, list);
    }
    // The bibliography of the records as the database window prints, saves or copies it.
    void WriteBibliography(StyledOutputSink& sink, const RecordSet& records,
                           const ReferenceListSettings& list)
    {
        BibliographyOutput output;
        output.document = doc.get();
        output.records = records;
        output.style = owned.get();
        output.layout.outputStylePath = stylePath;
        output.layout.referenceList = list;
        BibliographyEntryStream stream(output, sink);
        ASSERT_TRUE(WriteWholeStream(stream));
    }

    // The citations of a manuscript citing `cited` (indexes of the references added; a negative
    // index groups with the citation before it), formatted as the word-processor link does; the
    // reference list it wrote goes to `list`.
    std::vector<std::string> Citations(const std::vector<int>& cited, std::string* list = nullptr)
    {
        CitationList citations;
        for (int index : cited) {
            const bool grouped = index < 0;
            citations.push_back(
                Cite(numbers[static_cast<size_t>(grouped ? -index : index)], grouped));
        }
        CitationRunServices services;
        services.openOutputStyle = [this](const std::string&) { return DocumentRef(owned.get()); };
        FixedPitchTextMeasurer measurer;
        services.measurer = &measurer;
        services.sortSettings = SortSettings();
        CitationLayout layout;
        layout.bibliography.outputStylePath = stylePath;
        layout.bibliography.referenceList = owned->Style().referenceListSettings;
        // As the word-processor link asks for it: author-date lists by author, date and
        // title; numbered lists in the style's own order, that of first citation.
        if (!IsNumberedCitationStyle(*owned))
            layout.bibliography.referenceList.order = 2;
        layout.inText = owned->Style().inTextSettings;
        CStyledStringArray texts;
        std::string path;
        GenerateCitationsAndReferenceList(citations, layout, kReferenceListText, texts, path,
                                          services);
        if (list) {
            std::ifstream in(path, std::ios::binary);
            *list = Utf8Of(CStyledString(std::string((std::istreambuf_iterator<char>(in)), {})));
        }
        std::filesystem::remove(path);
        std::vector<std::string> out;
        for (int i = 0; i < texts.GetSize(); ++i)
            out.push_back(Utf8Of(texts[i]));
        return out;
    }

    // A further record of the workform, its fields in UTF-8 as typed (each run in the code page
    // that holds it), numbered after the others.
    void AddUtf8(int16_t workform, const std::vector<std::pair<int, const char*>>& fields)
    {
        DBRecord record;
        record.SetWorkform(workform);
        record.SetRecordIdText(std::to_string(numbers.size() + 1));
        for (const auto& [field, text] : fields)
            record.SetField(field, Utf8ToStyled(text));
        const int32_t number = db().NextFreeRecordNumber();
        db().AddRecord(record, number);
        numbers.push_back(number);
    }

    std::unique_ptr<COutputStyleDoc> owned; // the style opened last
    std::string stylePath;
    std::vector<int32_t> numbers;
};

} // namespace qx::test
