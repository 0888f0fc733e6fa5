#include "database/lists/list_text.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <string>

#include "database/lists/list_file.h"
#include "database/storage/btree_cursor.h"
#include "foundation/tasks/progress.h"
#include "foundation/text/code_pages.h"
#include "platform/exceptions.h"

namespace qx {

namespace {

// A part of the line as a string with one plain run (none when empty).
void SetPart(CStyledString& part, std::string_view text)
{
    part = std::string(text);
}

// Where a "{...}" form applies: the first "{" before the first "}".
bool FindBraces(std::string_view line, size_t& open, size_t& close)
{
    open = line.find('{');
    close = line.find('}');
    return open != std::string_view::npos && close != std::string_view::npos && open < close;
}

int32_t ClampPosition(uint64_t position)
{
    return static_cast<int32_t>(
        std::min<uint64_t>(position, static_cast<uint64_t>(std::numeric_limits<int32_t>::max())));
}

// Export form of a text: tabs and line breaks would split or end the entry's line.
std::string ExportText(const std::string& text)
{
    std::string out = text;
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return out;
}

} // namespace

void ParseTermImportLine(ListEntry& entry, std::string_view line)
{
    size_t open = 0, close = 0;
    if (const size_t tab = line.find('\t'); tab != std::string_view::npos) {
        SetPart(entry.first, line.substr(0, tab));
        // An exported term list has a third, empty column: the note ends at a second tab, so
        // an export reads back as the same entries.
        const std::string_view rest = line.substr(tab + 1);
        SetPart(entry.second, rest.substr(0, rest.find('\t')));
    } else if (FindBraces(line, open, close)) {
        SetPart(entry.first, line.substr(0, open));
        SetPart(entry.second, line.substr(open + 1, close - open - 1));
    } else {
        SetPart(entry.first, line);
    }
}

void ParseJournalImportLine(ListEntry& entry, std::string_view line)
{
    size_t open = 0, close = 0;
    if (const size_t tab = line.find('\t'); tab != std::string_view::npos) {
        SetPart(entry.first, line.substr(0, tab));
        const std::string_view rest = line.substr(tab + 1);
        if (const size_t second = rest.find('\t'); second != std::string_view::npos) {
            SetPart(entry.second, rest.substr(0, second));
            SetPart(entry.third, rest.substr(second + 1));
        } else {
            SetPart(entry.second, rest);
        }
    } else if (FindBraces(line, open, close)) {
        SetPart(entry.first, line.substr(0, open));
        SetPart(entry.second, line.substr(open + 1, close - open - 1));
    } else {
        SetPart(entry.first, line);
    }
}

ListImportResult ImportListText(ListFile& file, const std::filesystem::path& path,
                                const ImportLineParser& parse, bool translateDos,
                                ProgressReporter* progress)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        CFileException::ThrowOsError(errno ? errno : ENOENT, path);
    ListImportResult result;
    std::string line;
    ListEntry entry;
    while (std::getline(in, line)) {
        const std::streamoff at = in.tellg();
        if (progress && !progress->UpdateProgress(ClampPosition(at < 0 ? 0 : at))) {
            result.stopped = true;
            break;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Stored texts end at a NUL.
        if (const size_t nul = line.find('\0'); nul != std::string::npos)
            line.resize(nul);
        if (line.empty())
            continue;
        ++result.lines;
        entry.Empty();
        parse(entry, line);
        if (translateDos)
            for (CStyledString* part : {&entry.first, &entry.second, &entry.third})
                ConvertDosToAnsi(part->Text());
        if (!file.AddListEntry(entry)) {
            result.stopped = true;
            break;
        }
    }
    return result;
}

uint32_t ExportListText(ListFile& file, const std::filesystem::path& path,
                        ProgressReporter* progress)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        CFileException::ThrowOsError(errno ? errno : EACCES, path);
    uint32_t written = 0;
    BTreeCursor cursor(&file.Entries());
    for (bool more = cursor.MoveFirst(); more; more = cursor.MoveNext()) {
        if (progress && !progress->UpdateProgress(ClampPosition(written + 1ull)))
            break;
        ListEntry entry;
        if (!cursor.ReadObject(entry))
            continue;
        out << ExportText(entry.first.GetText()) << '\t' << ExportText(entry.second.GetText())
            << '\t' << ExportText(entry.third.GetText()) << "\r\n";
        if (!out)
            CFileException::ThrowOsError(errno ? errno : EIO, path);
        ++written;
    }
    out.close();
    if (!out)
        CFileException::ThrowOsError(errno ? errno : EIO, path);
    return written;
}

} // namespace qx
