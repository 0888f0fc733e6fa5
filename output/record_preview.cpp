/*
 * Formats a single database record as a bibliography entry for preview. The caller builds a layout
 * from the stored settings and the style, then passes it to the formatting function. That function
 * opens the record, applies the same layout to sink and formatter, and runs one begin, format, end
 * cycle through an adapter between the two.
 */
#include "output/record_preview.h"

#include <filesystem>

#include "database/db_document.h"
#include "database/record_pass_support.h"
#include "output/citations/numbering_layout.h"
#include "output/composer_sink_adapter.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/format/journal_list_lookup.h"
#include "styles/output_style_doc.h"

namespace qx {

JournalTitleLookup OpenStyleJournalList(const COutputStyleDoc& style)
{
    const std::string& path = style.Style().journalListPath;
    // The overload taking an error code reports an unreadable path as false instead of throwing,
    // so such a path ends in an empty lookup.
    std::error_code ignored;
    if (path.empty() || !std::filesystem::is_regular_file(path, ignored))
        return {};
    return OpenJournalListLookup(path);
}

BibliographyLayout MakePreviewLayout(const BibliographyLayout& settings,
                                     const COutputStyleDoc& style, const std::string& fontName,
                                     int32_t fontSize)
{
    BibliographyLayout layout = settings;
    layout.referenceList = style.Style().referenceListSettings;
    layout.fontFace = fontName;
    layout.fontSize = fontSize;
    // Title and numbering are cleared after the style's reference-list settings are copied in,
    // since that copy would bring them back.
    layout.referenceList.title = CStyledString();
    layout.referenceList.numbered = 0;
    return layout;
}

bool FormatPreviewRecord(DBDocument& doc, int32_t number, const BibliographyLayout& layout,
                         COutputStyleDoc& style, StyledOutputSink& sink)
{
    if (number < 0 || !doc.ContainsRecord(number))
        return false;
    return WithOpenRecord(doc, number, false, [&](DBRecord& record) {
        ApplyLayoutToOutput(sink, layout, 1);
        BibliographyFormatter formatter(&style, OpenStyleJournalList(style),
                                        layout.referenceList.firstNumber);
        ApplyLayoutToFormatter(formatter, layout);
        ComposerSinkAdapter adapter(sink);
        formatter.SetOutputSink(&adapter);
        formatter.BeginOutput(doc.GetDataFilePath());
        formatter.FormatRecord(record);
        formatter.EndOutput();
    });
}

} // namespace qx
