// The five formats of the export save dialog, the writer each one makes, and the setting
// that remembers the last choice. The dialog itself is ExportFileDialog (export_file_dialog_ui.h).
//
//   choice  filter text                            extension  writer
//   0       "Microsoft Word (Rich Text Format)"    rtf        RtfOutputWriter, standard
//   1       "WordPerfect (Rich Text Format)"       rtf        RtfOutputWriter, standard (as 0)
//   2       "WordPerfect 6.x (Rich Text Format)"   rtf        RtfOutputWriter, WordPerfect 6.x
//   3       "HTML"                                 htm        HtmlOutputWriter
//   4       "Text Only"                            txt        TextOutputWriter
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "foundation/profile_items.h"
#include "output/file_output_writer.h"

namespace qx {

inline constexpr int kExportFormatCount = 5;

// The dialog's filter, in the framework's form (pairs of text and pattern, ended by "||").
inline constexpr std::string_view kExportFileFilter =
    "Microsoft Word (Rich Text Format)|*.rtf|WordPerfect (Rich Text Format)|*.rtf|"
    "WordPerfect 6.x (Rich Text Format)|*.rtf|HTML|*.htm|Text Only|*.txt||";

namespace settings {
// "Settings" / "Word Processor Format": the last choice of the export dialog (default 0).
extern CProfileInt WordProcessorFormat;
} // namespace settings

// The last choice, from the setting (0 when out of range); and storing a new one.
int ReadExportFormatSetting();
void WriteExportFormatSetting(int choice);

// The default extension of a choice, without the dot; empty for any other number.
std::string_view ExportFormatExtension(int choice);

// A new writer of the choice's kind, without a file. Throws CNotSupportedException for a
// number outside 0-4.
std::unique_ptr<FileOutputWriter> MakeExportWriter(int choice);

// MakeExportWriter, then CreateOutputFile(path) (its CFileException on failure).
std::unique_ptr<FileOutputWriter> CreateExportWriter(int choice, const std::filesystem::path& path);

// `path` with the choice's extension appended when its file name has none.
std::filesystem::path WithExportExtension(const std::filesystem::path& path, int choice);

} // namespace qx
