/*
 * Produces the two preview texts of an output style from one built-in sample record. The
 * bibliography path copies the style's list settings into a layout, applies it to both the sink
 * and the formatter, then formats the record between BeginOutput and EndOutput. The in-text path
 * builds a citation list whose entries read the same sample through a SampleRecordDocument, and
 * joins the formatted results into one string. Nothing is shared between calls except the constant
 * field table.
 */
#include "output/style_editor/style_preview.h"

#include <array>

#include "foundation/styled_string_array.h"
#include "output/citations/citation_list_formatter.h"
#include "output/citations/numbering_layout.h"
#include "output/composer_sink_adapter.h"
#include "output/styled_string_output.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {

constexpr int kReprintStatusField = 12;

// Names are "surname,given names", no blank after the comma; "//" between names.
constexpr std::array<const char*, kRecordFieldCount> kSampleFields = {
    "Whitcombe,Harriet//de la Vargas,Tomas//Okonkwo,Adaeze R//Lindqvist,Per", // 1
    "Authors",
    "U.S. Government, Executive Branch",
    "An imaginary conversation",
    "Paper", // 5
    "In",
    "Marchetti,Lucia//Brennan,Colm",
    "Journal Editors",
    "Collected Imaginary Conversations",
    "Journal of Historical Fantasy", // 10
    "Translated imaginary conversation",
    "On Request, 10/01/1999",
    "The White House, Washington, D.C.",
    "Glossy",
    "1st", // 15
    "Sato,Kenji//Ferreira,Ana Luisa",
    "Contributors",
    "Philadelphia,PA",
    "Historical Fantasy Publishing",
    "November 5, 1976", // 20
    "November 6, 1976",
    "76",
    "WHITCOMBE76a",
    "11",
    "204-212", // 25
    "9",
    "p",
    "8.5x11",
    "monthly",
    "Halvorsen,Ingrid Marie", // 30
    "Series Editor",
    "Speculative Occurrences in U.S. History",
    "76",
    "11",
    "unpublished draft", // 35
    "Available at",
    "Historical Fantasy Web-site",
    "http://www.historicalfantasy.example/conversations/imaginary.html",
    "JHIFAN",
    "1-23-456789-0", // 40
    "1-23-456789-0",
    "This is the first in a planned series of imaginary occurrences involving U.S. Presidents.",
    "Four U.S. Presidents from different eras hash over old times.",
    "A1976a",
    "fantasy/history/U.S. Presidency", // 45
};

// Field numbers start at 1 and the table at 0, so field 12 takes kSampleFields[11], "On Request,
// 10/01/1999". The table's order is therefore the field order: an entry inserted in the middle
// would shift the fields after it.
void FillSampleRecord(DBRecord& record, ReferenceType type)
{
    record.SetWorkform(static_cast<int16_t>(type));
    for (int field = 1; field <= kRecordFieldCount; ++field)
        record.SetField(field, CStyledString(kSampleFields[static_cast<std::size_t>(field - 1)]));
}

} // namespace

std::unique_ptr<DBRecord> BuildSampleRecord(ReferenceType type)
{
    auto record = std::make_unique<DBRecord>();
    FillSampleRecord(*record, type);
    return record;
}

// The record number is ignored, so citations with different numbers still show the same sample.
void SampleRecordDocument::ReadRecord(DBRecord& record, int32_t)
{
    FillSampleRecord(record, m_type);
}

void ShowBibliographyPreview(COutputStyleDoc& style, ReferenceType type, StyledOutputSink& sink)
{
    BibliographyLayout layout;
    layout.referenceList = style.Style().referenceListSettings;
    // Only the layout's copy loses its title; the style keeps its own.
    layout.referenceList.title.Empty();
    BibliographyFieldOptions& fields = layout.fieldOptions;
    fields.showRecordIds = 1;
    fields.showNotes = 1;
    fields.showAbstract = 1;
    fields.showCallNumber = 1;
    fields.showKeywords = 1;
    // Added with |= so that fields already in the set stay there.
    fields.shortFormFields |= FieldSet(kReprintStatusField);

    ApplyLayoutToOutput(sink, layout, 1);
    BibliographyFormatter formatter(&style, {}, layout.referenceList.firstNumber);
    ApplyLayoutToFormatter(formatter, layout);
    ComposerSinkAdapter adapter(sink);
    // The formatter is given a pointer to a local adapter, so the output has to be finished before
    // this function returns.
    formatter.SetOutputSink(&adapter);
    const std::unique_ptr<DBRecord> record = BuildSampleRecord(type);
    formatter.BeginOutput({});
    formatter.FormatRecord(*record);
    formatter.EndOutput();
}

CStyledString BibliographyPreviewText(COutputStyleDoc& style, ReferenceType type)
{
    StyledStringSink sink;
    ShowBibliographyPreview(style, type, sink);
    return sink.GetString();
}

CStyledString InTextPreviewText(COutputStyleDoc& style, ReferenceType type)
{
    CitationLayout layout;
    layout.bibliography.referenceList = style.Style().referenceListSettings;
    const bool numbered = IsNumberedCitationStyle(style);
    // Numbering starts from the style's own first number, so the preview shows the numbers a real
    // list would begin with.
    const int32_t n = layout.bibliography.referenceList.firstNumber;

    SampleRecordDocument sample(type);
    CitationList list;
    if (numbered) {
        // With n = 1 the numbers are 1, 3, 4 and 5: one that stands alone and three in a row,
        // which lets a style that uses number ranges show one. The last argument is false for the
        // first entry and true for the other three, which makes them parts of one citation.
        for (const int32_t offset : {0, 2, 3, 4})
            list.emplace_back(&sample, 0, n + offset, offset != 0);
    } else {
        // Two separate citations of the same record and number, so that the second is formatted as
        // a repeat of the first.
        list.emplace_back(&sample, 0, n, false);
        list.emplace_back(&sample, 0, n, false);
    }
    CStyledStringArray results;
    FormatInTextCitations(list, layout, style, results);

    CStyledString text;
    // The pieces of the single numbered citation are joined as they come, with no separator added
    // here.
    if (numbered) {
        for (int i = 0; i < results.GetSize(); ++i)
            text += results[i];
        return text;
    }
    if (results.GetSize() > 0)
        text = results[0];
    // A style that words both citations alike shows the text once; otherwise the second follows as
    // a paragraph of its own.
    if (results.GetSize() > 1 && !(results[1] == results[0])) {
        text.AppendChar('\r');
        text += results[1];
    }
    return text;
}

} // namespace qx
