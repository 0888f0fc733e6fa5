// qx-search DATABASE EXPRESSION: opens a database read-only, runs a search expression over
// it and prints the record ID of each matching record, one a line, in record-number order.
// The expression is UTF-8, as a shell passes it. Exit status: 0 after a search (even without
// matches), 1 for an expression error (its message on standard error), 2 when the database
// cannot be opened or read.
#include <cstdio>
#include <exception>
#include <string>

#include "app/program_services.h"
#include "database/db_database.h"
#include "database/search/run_search.h"
#include "database/search/search_parser.h"
#include "database/search/search_source.h"
#include "database/search/typed_search_text.h"
#include "foundation/files/outside_path.h"
#include "foundation/text/text_edge.h"
#include "platform/console_prompt.h"

int main(int argc, char** argv)
{
    qx::InstallHeadlessServices();
    if (argc != 3) {
        std::fprintf(stderr, "usage: qx-search DATABASE EXPRESSION\n");
        return 2;
    }
    // A database is a regular file: a pipe or a device would hold the open forever.
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(qx::Utf8ToFileName(argv[1]), ec);
    if (const std::string refusal = qx::OutsidePathRefusal(path); !refusal.empty()) {
        std::fprintf(stderr, "qx-search: %s\n", refusal.c_str());
        return 2;
    }
    qx::ConsolePrompt prompt;
    qx::SetPromptService(&prompt);
    qx::DBDatabase database;
    try {
        database.SetPath(path);
        qx::CFileException error;
        if (!database.OpenFile(qx::CFile::modeRead | qx::CFile::shareDenyWrite, &error)) {
            std::fprintf(stderr, "%s\n", error.GetErrorMessage().c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s cannot be opened\n", argv[1]);
        return 2;
    }
    const std::string text = qx::ConvertTypedSearchText(argv[2]);
    qx::SearchExpressionError error(0);
    const qx::SearchNodePtr root = qx::ParseSearchExpressionText(
        text, [&](const std::string& name) { return database.GroupExists(name); }, &error);
    if (!root) {
        std::fprintf(stderr, "%s\n", error.Message().c_str());
        return 1;
    }
    try {
        qx::SearchSource source(database);
        qx::RecordSet found;
        qx::RunSearchExpression(*root, source, found);
        qx::DBRecord record;
        for (int32_t n = found.NextMember(-1); n >= 0; n = found.NextMember(n)) {
            database.ReadRecord(record, n);
            std::printf("%s\n", record.GetRecordIdText().c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s cannot be read\n", argv[1]);
        return 2;
    }
    database.Close();
    return 0;
}
