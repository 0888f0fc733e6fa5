#include "database/lists/list_text.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "database/lists/list_file.h"
#include "database/storage/btree_cursor.h"
#include "foundation/tasks/progress.h"
#include "foundation/text/code_pages.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"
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

namespace {

// Stores one line's entry; false when the list refuses it.
bool AddLine(ListFile& file, const ImportLineParser& parse, std::string_view line, bool utf8,
             bool translateDos, ListEntry& entry)
{
    entry.Empty();
    parse(entry, line);
    for (CStyledString* part : {&entry.first, &entry.second, &entry.third}) {
        if (translateDos)
            ConvertDosToAnsi(part->Text());
        // Each character in a run of the set that holds it.
        else if (utf8 && !IsAscii(part->GetText()))
            *part = Utf8ToStyled(part->GetText());
    }
    return file.AddListEntry(entry);
}

// A line as stored texts take it: up to a NUL, without a CR before its LF.
std::string_view EntryLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line.substr(0, line.find('\0'));
}

} // namespace

ListImportResult ImportListText(ListFile& file, const std::filesystem::path& path,
                                const ImportLineParser& parse, bool translateDos,
                                ProgressReporter* progress)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        CFileException::ThrowOsError(errno ? errno : ENOENT, path);
    ListImportResult result;
    ListEntry entry;
    if (translateDos) {
        std::string line;
        while (std::getline(in, line)) {
            const std::streamoff at = in.tellg();
            if (progress && !progress->UpdateProgress(ClampPosition(at < 0 ? 0 : at))) {
                result.stopped = true;
                break;
            }
            const std::string_view text = EntryLine(line);
            if (text.empty())
                continue;
            ++result.lines;
            if (!AddLine(file, parse, text, false, true, entry)) {
                result.stopped = true;
                break;
            }
        }
        return result;
    }
    // Read whole, in the set it shows: lists are small beside memory.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The user said the text is not from DOS.
    const CharsetUse use = RecogniseTextFileCharset(bytes, false);
    result.charset = use;
    const std::string text = DecodeTextFile(bytes, use);
    const double scale = text.empty() ? 0 : static_cast<double>(bytes.size()) / text.size();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string_view line = EntryLine(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (progress && !progress->UpdateProgress(ClampPosition(static_cast<uint64_t>(
                            static_cast<double>(std::min(start, text.size())) * scale)))) {
            result.stopped = true;
            break;
        }
        if (line.empty())
            continue;
        ++result.lines;
        if (!AddLine(file, parse, line, true, false, entry)) {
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
