// qx-global-replace [OPTIONS] DATABASE FIND REPLACE: replaces every occurrence of FIND by
// REPLACE in the fields of a database's records, as Global Find/Replace does over marked
// records, and prints "N changed, M could not be changed".
//
//   --fields N,N,...  the fields to search (1-45; default every field)
//   --marked          only the marked records (default every record)
//   --match-case      compare with case
//   --whole-words     match whole words only
//
// FIND and REPLACE are UTF-8, as a shell passes them; "^t", "^l" and "^p" stand for a tab, a
// line break and a paragraph end. An empty REPLACE removes the text with its separator.
// Exit status: 0 when every record that needed a change was changed, 1 when some could not
// be (or none, when the database could not be written at the end: it is then left as it was),
// 2 for a usage error or a database that cannot be opened for writing.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "database/database_services.h"
#include "database/db_document.h"
#include "database/db_open_command.h"
#include "database/global_edit/global_edit_operations.h"
#include "foundation/doc_view_host.h"
#include "foundation/files/outside_path.h"
#include "foundation/styled_text/styled_exchange.h"
#include "foundation/text/text_edge.h"
#include "platform/console_prompt.h"
#include "platform/docview/frame.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: qx-global-replace [--fields N,N,...] [--marked] [--match-case] "
                         "[--whole-words] DATABASE FIND REPLACE\n");
    return 2;
}

// "1,4,45" into the set; false for anything that is not a field number.
bool ParseFields(std::string_view list, qx::FieldSet& fields)
{
    fields.Clear();
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string item(list.substr(0, comma));
        char* end = nullptr;
        const long n = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || n < 1 || n > qx::kRecordFieldCount)
            return false;
        fields.Set(static_cast<int>(n));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return !fields.IsEmpty();
}

std::string StoredText(const char* utf8)
{
    qx::CStyledString text(qx::Utf8ToStored(utf8));
    qx::UnescapeLineBreaks(text);
    return text.GetText();
}

// Opens the database again for writing, which rolls back what a failed flush left, and
// closes it; true when that went through.
bool PutBack(const std::filesystem::path& path)
{
    qx::DBDatabase db;
    db.SetPath(path);
    qx::CFileException error;
    try {
        if (!qx::OpenDatabase(db, qx::CFile::modeReadWrite | qx::CFile::shareExclusive, &error))
            return false;
        db.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    qx::InstallDatabaseHeadlessServices();
    qx::FindReplaceSettings settings;
    for (int n = 1; n <= qx::kRecordFieldCount; ++n)
        settings.fields.Set(n);
    bool markedOnly = false;
    std::vector<const char*> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--marked")
            markedOnly = true;
        else if (arg == "--match-case")
            settings.options.matchCase = true;
        else if (arg == "--whole-words")
            settings.options.wholeWords = true;
        else if (arg == "--fields" && i + 1 < argc) {
            if (!ParseFields(argv[++i], settings.fields))
                return Usage();
        } else if (arg.starts_with("--"))
            return Usage();
        else
            operands.push_back(argv[i]);
    }
    if (operands.size() != 3)
        return Usage();
    settings.options.find = StoredText(operands[1]);
    settings.options.replace = StoredText(operands[2]);
    if (settings.options.find.empty()) {
        std::fprintf(stderr, "qx-global-replace: the text to find is empty\n");
        return 2;
    }

    qx::ConsolePrompt prompt;
    qx::SetPromptService(&prompt);
    qx::StandardDocViewHost host;
    qx::SetDocViewHost(&host);
    qx::HeadlessFrameFactory frames;
    qx::SetFrameFactory(&frames);
    int status = 0;
    std::error_code ec;
    const std::filesystem::path path =
        std::filesystem::absolute(qx::Utf8ToFileName(operands[0]), ec);
    // A database is a regular file: a pipe or a device would hold the open forever.
    if (const std::string refusal = qx::OutsidePathRefusal(path); !refusal.empty()) {
        std::fprintf(stderr, "qx-global-replace: %s\n", refusal.c_str());
        status = 2;
    } else {
        qx::DBDocument doc;
        doc.m_bAutoDelete = false;
        if (!doc.OpenFile(path, qx::kOpenRefuseReadOnly) || doc.IsReadOnly()) {
            std::fprintf(stderr, "qx-global-replace: %s cannot be opened for writing\n",
                         operands[0]);
            status = 2;
        } else {
            doc.SetPathName(path, false);
            const qx::RecordSet records(markedOnly ? doc.GetMarkedRecords() : doc.GetAllRecords());
            qx::GlobalFindReplaceOperation pass(&doc, &records, settings);
            pass.Run(false, 0);
            std::printf("%d changed, %d could not be changed\n", pass.GetChangedCount(),
                        pass.GetNotChangedCount());
            status = pass.GetNotChangedCount() > 0 || !pass.IsCommitted() ? 1 : 0;
            doc.OnCloseDocument();
            if (!pass.IsCommitted())
                std::printf(PutBack(path) ? "Nothing was changed: the database could not be "
                                            "written and is as it was before the replace.\n"
                                          : "Nothing was changed: the database could not be "
                                            "written and is put back as it was before the "
                                            "replace when it is next opened.\n");
        }
    }
    qx::SetFrameFactory(nullptr);
    qx::SetDocViewHost(nullptr);
    qx::SetPromptService(nullptr);
    return status;
}
