// What the import sinks and the automation objects need of the running program, behind one
// interface so that they are tested without the application, its windows or the bus: the
// database documents of paths, the "Discard Duplicates" setting and the workform list.
//
// The program installs an implementation over its application object (app/automation);
// DefaultApplicationServices answers through the database layer's document opener, the
// settings store and the process-wide workform list. Main thread only.
#pragma once

#include <filesystem>

namespace qx {

class DBDocument;
class WorkformList;

class ApplicationServices {
public:
    virtual ~ApplicationServices() = default;
    // The database (or search-results) document of the path: an open one as it is, else the
    // file opened, or created empty when it does not exist, the program's usual way. A
    // document open read-only is refused. Null after the failure was reported. The caller
    // takes its own reference (DocumentRef) when it keeps the document.
    virtual DBDocument* OpenDatabase(const std::filesystem::path& path) = 0;
    // "Database Settings"/"Discard Duplicates": whether an import may discard duplicates.
    virtual bool DiscardDuplicatesAllowed() = 0;
    // The workforms the program knows.
    virtual const WorkformList& GetWorkforms() = 0;
};

// OpenDatabaseDocument with create and refuse-read-only, the settings store, TheWorkformList.
class DefaultApplicationServices : public ApplicationServices {
public:
    DBDocument* OpenDatabase(const std::filesystem::path& path) override;
    bool DiscardDuplicatesAllowed() override;
    const WorkformList& GetWorkforms() override;
};

} // namespace qx
