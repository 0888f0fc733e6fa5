#include "exchange/import/import_report.h"

#include <initializer_list>
#include <string_view>

#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge.h"
#include "platform/prompt.h"

namespace qx {

namespace {

// "%s" and "%ld" of a table text, in order, take the arguments (already UTF-8).
std::string FormatPrintfText(const std::string& text, std::initializer_list<std::string> args)
{
    std::string result;
    auto next = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = std::string_view(text).substr(i);
        std::size_t length = 0;
        if (rest.starts_with("%s") || rest.starts_with("%d"))
            length = 2;
        else if (rest.starts_with("%ld"))
            length = 3;
        if (length && next != args.end()) {
            result += *next++;
            i += length - 1;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

void ReportImportCounts(const std::filesystem::path& source, const std::string& database,
                        const ImportCounts& counts, bool ranToEnd)
{
    if (counts.imported != 0 || counts.discarded != 0) {
        const std::string text =
            FormatPrintfText(StringTableToUtf8(LoadResourceString(IDS_IMPORT_SUCCEEDED)),
                             {FileNameToUtf8(GetFileTitle(source)), database,
                              std::to_string(counts.imported), std::to_string(counts.discarded)});
        DoMessageBox(text, MB_OK | MB_ICONINFORMATION, IDS_IMPORT_SUCCEEDED);
    } else if (ranToEnd) {
        MessageBoxById(IDS_IMPORT_FOUND_NOTHING, MB_OK | MB_ICONINFORMATION);
    }
}

} // namespace qx
