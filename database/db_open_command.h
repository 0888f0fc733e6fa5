// The command that opens a database: runs DBDatabase::Open, asks the questions its findings
// raise through the prompt service, opens again with the consent given, and reports what
// ends the open. The database itself never asks or reports while it opens.
//
// Questions: IDS_CONVERT_DATABASE (conversion; Yes converts into a new file through the rebuilder,
// and the open ends either way), IDS_UPDATE_DATABASE (update), IDS_KEY_FILE_MISSING (missing key
// file), IDS_KEY_FILE_DAMAGED (damaged key file), IDS_UPDATE_KEY_FILE and
// IDS_UPDATE_KEY_FILE_SORTING (outdated key file); a refusal ends the open. Reports:
// IDS_DATABASE_DAMAGED for damage, IDS_JOURNAL_DAMAGED with what happened for a journal that could
// not be applied, IDS_JOURNAL_PENDING_READ_ONLY for a read-only open while a journal waits, the
// failed-open message for a key file that cannot be opened. Every end after a message raises the
// user exception with the database closed, so the document's open shows nothing more.
#pragma once

#include <string>

#include "database/db_database.h"

namespace qx {

// True when the database opened; false (with *error) when its data file could not be opened.
bool OpenDatabase(DBDatabase& database, unsigned flags, CFileException* error);

// The message (UTF-8, as shown) for a finding that ends an open (empty for those that only ask).
std::string DatabaseOpenMessage(const DatabaseOpenResult& result,
                                const std::filesystem::path& dataPath);

} // namespace qx
