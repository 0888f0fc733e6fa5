// The command that opens a database: runs DBDatabase::Open, asks the questions its findings
// raise through the prompt service, opens again with the consent given, and reports what
// ends the open. The database itself never asks or reports while it opens.
//
// Questions: 5146 (conversion; Yes converts into a new file through the rebuilder, and the
// open ends either way), 5158 (update), 5149 (missing key file), 4197 (damaged key file),
// 5151 and 5152 (outdated key file); a refusal ends the open. Reports: 4100 for damage, 4192
// with what happened for a journal that could not be applied, 4196 for a read-only open
// while a journal waits, the failed-open message for a key file that cannot be opened. Every
// end after a message raises the user exception with the database closed, so the document's
// open shows nothing more.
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
