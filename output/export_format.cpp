/*
 * Maps a format number to its extension, its writer and the stored setting. The functions treat a
 * bad number differently: reading the setting falls back to 0, the extension comes back empty, and
 * MakeExportWriter throws.
 */
#include "output/export_format.h"

#include <array>

#include "output/html_output_writer.h"
#include "output/rtf_output_writer.h"
#include "output/text_output_writer.h"
#include "platform/exceptions.h"

namespace qx {

namespace {
// Indexed by choice, so the order must match the pairs of kExportFileFilter and the cases of
// MakeExportWriter.
constexpr std::array<std::string_view, kExportFormatCount> kExtensions = {"rtf", "rtf", "rtf",
                                                                          "htm", "txt"};
}

namespace settings {
CProfileInt WordProcessorFormat("Settings", "Word Processor Format", 0);
}

int ReadExportFormatSetting()
{
    // Checked on reading, because WriteExportFormatSetting stores its argument unchecked.
    const int choice = settings::WordProcessorFormat.Get();
    return choice >= 0 && choice < kExportFormatCount ? choice : 0;
}

void WriteExportFormatSetting(int choice)
{
    settings::WordProcessorFormat.Set(choice);
}

std::string_view ExportFormatExtension(int choice)
{
    if (choice < 0 || choice >= kExportFormatCount)
        return {};
    return kExtensions[static_cast<std::size_t>(choice)];
}

std::unique_ptr<FileOutputWriter> MakeExportWriter(int choice)
{
    switch (choice) {
    case 0:
    case 1:
        return std::make_unique<RtfOutputWriter>(RtfOutputWriter::Variant::kStandard);
    case 2:
        return std::make_unique<RtfOutputWriter>(RtfOutputWriter::Variant::kWordPerfect6);
    case 3:
        return std::make_unique<HtmlOutputWriter>();
    case 4:
        return std::make_unique<TextOutputWriter>();
    default:
        CNotSupportedException::Throw();
    }
}

std::unique_ptr<FileOutputWriter> CreateExportWriter(int choice, const std::filesystem::path& path)
{
    // The writer comes first, so a bad number throws before a file is created.
    std::unique_ptr<FileOutputWriter> writer = MakeExportWriter(choice);
    writer->CreateOutputFile(path);
    return writer;
}

std::filesystem::path WithExportExtension(const std::filesystem::path& path, int choice)
{
    const std::string_view extension = ExportFormatExtension(choice);
    // An extension that is already there wins over the choice: "refs.doc" stays as typed even with
    // choice 3.
    if (extension.empty() || path.filename().has_extension() || path.filename().empty())
        return path;
    std::filesystem::path result = path;
    // Appending with += adds no path separator: "refs" with choice 4 becomes "refs.txt".
    result += ".";
    result += std::string(extension);
    return result;
}

} // namespace qx
