/*
 * Writes one record as an RTF document in memory, in two passes over the fields. The first builds
 * the labels and measures the widest, because the indent and tab stop must be known before any
 * paragraph is written. The second writes each label and its value, and the finished file is
 * returned as bytes.
 */
#include "app/wp_link/record_preview.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "database/fields/workform_list.h"
#include "database/record.h"
#include "foundation/styled_string.h"
#include "output/citations/numbering_layout.h"
#include "output/rtf_output_writer.h"
#include "output/styled_string_output.h"
#include "platform/file.h"

namespace qx {

namespace {

constexpr const char* kPreviewFace = "MS Sans Serif";
constexpr int32_t kPreviewPointSize = 8;
// The label column's margin: 4 inch-pixels of the design's screen measure at 96 per inch.
constexpr int32_t kLabelMarginTwips = 60;

// Starts every continuation line of a field at the value column.
class RecordPreviewRtfWriter : public RtfOutputWriter {
public:
    // Only a break that ends a run is noticed. The tab goes through the base class, so it does not
    // come back into this override.
    void WriteRun(const char* text, int length) override
    {
        RtfOutputWriter::WriteRun(text, length);
        if (length > 0 && text[length - 1] == kLineBreakByte)
            RtfOutputWriter::WriteRun("\t", 1);
    }
};

} // namespace

VariantBlob WriteRecordPreview(const DBRecord& record, const RecordPreviewOptions& options)
{
    const WorkformDefinition* workform = TheWorkformList().FindById(record.GetWorkform());
    // Indexed by field number, with 0 for the record ID. A label left empty means the line is
    // skipped, in the measuring and in the writing. Without a known workform only the ID line
    // remains.
    std::array<std::string, kRecordFieldCount + 1> labels;
    labels[0] = "Record ID:\t";
    for (int n = 1; n <= kRecordFieldCount; ++n) {
        if (!workform || !workform->IsFieldUsed(n))
            continue;
        if (record.GetField(n).IsEmpty() && !options.showEmptyFields)
            continue;
        char label[128];
        if (options.showFieldNumbers)
            std::snprintf(label, sizeof label, "(%.2d) %s:\t", n, workform->GetFieldLabel(n));
        else
            std::snprintf(label, sizeof label, "%s:\t", workform->GetFieldLabel(n));
        labels[static_cast<std::size_t>(n)] = label;
    }
    TextMeasurer& measurer = options.measurer ? *options.measurer : DefaultTextMeasurer();
    int32_t width = 0;
    // The closing tab is left out of the measured text, since it is the jump to the value column
    // and not part of the label.
    for (const std::string& label : labels)
        if (!label.empty())
            width = std::max(width, measurer.MeasureTwips(kPreviewFace, kPreviewPointSize,
                                                          label.substr(0, label.size() - 1)));
    width += kLabelMarginTwips;

    CMemFile file;
    RecordPreviewRtfWriter writer;
    writer.AttachFile(&file);
    writer.m_pageFormat.defaultFont = FontDescriptor(kPreviewFace, 0, kPreviewPointSize, 0);
    ParagraphFormat& paragraph = writer.m_pageFormat.defaultParagraph;
    // If the widest label is 900 twips, width is 960: the first line starts at 960 - 960 = 0, and
    // its tab and all wrapped lines land at 960.
    paragraph.leftIndent = width;
    paragraph.firstIndent = -width;
    paragraph.AddTabStop(width, 0);
    writer.BeginOutput();
    writer.m_currentParagraph = writer.m_pageFormat.defaultParagraph;
    writer.BeginBody();
    const FontDescriptor plain(kPreviewFace, 0, kPreviewPointSize, 0);
    const FontDescriptor bold(kPreviewFace, SinkStyle::kBold, kPreviewPointSize, 0);
    for (int n = 0; n <= kRecordFieldCount; ++n) {
        const std::string& label = labels[static_cast<std::size_t>(n)];
        if (label.empty())
            continue;
        writer.m_currentFont = bold;
        writer.WriteString(label.c_str());
        writer.m_currentFont = plain;
        // The ID is not one of the numbered fields, so it is written as plain text without styled
        // runs.
        if (n == 0)
            writer.WriteString(record.GetRecordIdText().c_str());
        else
            WriteStyledStringToSink(writer, record.GetField(n));
        // A styled value may leave its last run's font set; this keeps it off the paragraph end.
        writer.m_currentFont = plain;
        writer.WriteChar(kParagraphEndByte);
    }
    writer.EndBody();
    writer.EndOutput();
    return FileToVariant(file);
}

} // namespace qx
