// How a database document is opened by path, for whoever needs another database than its own
// (copying records between databases, import targets, conversions). The program installs an
// opener that goes through the application (database_services.h); tools open without a window.
// The database document's unit implements these (db_document.cpp).
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/service_slot.h"

namespace qx {

class DBDocument;
class DocumentSession;

// Opens a database document by path with the open flags of CFileBasedDocument (kOpenNoWindow,
// kOpenCreateIfMissing, kOpenRefuseReadOnly, kOpenReadOnly): an open document of that file is
// answered as it is. Null after a reported failure.
using DatabaseDocumentOpener =
    std::function<DBDocument*(const std::filesystem::path& path, unsigned openFlags)>;
ServiceSlot<DatabaseDocumentOpener>& DatabaseOpenerSlot();
// Through the installed opener.
DBDocument* OpenDatabaseDocument(const std::filesystem::path& path, unsigned openFlags);
// The same, answering the document's session: for the command modules (document_session.h),
// which copy records between databases.
DocumentSession* OpenDatabaseSession(const std::filesystem::path& path, unsigned openFlags);
// The opening of tools: an open DBDocument of that path as it is, else a new one opened
// without a window.
DBDocument* OpenDatabaseWithoutWindow(const std::filesystem::path& path, unsigned openFlags);
// Every database document alive, in the order they were made.
std::vector<DBDocument*> GetLiveDatabaseDocuments();

} // namespace qx
