// What the word-processor link's automation objects need of the running program, behind one
// interface so that they are tested without the application, its windows or the bus.
// DefaultCitationServices answers through the database layer's document opener and opens
// output styles without a window. Main thread only.
#pragma once

#include <filesystem>
#include <vector>

#include "output/citations/reference_list_writer.h"

namespace qx {

class DBDocument;

class CitationServices {
public:
    virtual ~CitationServices() = default;
    // The database document of the path: an open one as it is, else the file opened (never
    // created). Null after the failure was reported. The caller takes its own reference when it
    // keeps the document.
    virtual DBDocument* OpenDatabase(const std::filesystem::path& path) = 0;
    // Every open database document, in the order the program lists them.
    virtual std::vector<DBDocument*> OpenDatabases() = 0;
    // The document of the main window's active child when that is a database window with an
    // active view; else null.
    virtual DBDocument* ActiveDatabaseWindowDocument() = 0;
    // Output styles, journal lists and text measurement for a formatting run.
    virtual CitationRunServices RunServices() = 0;
    // "Edit Record Options"/"Show Empty Fields" and "Show Field Numbers".
    virtual bool ShowEmptyFields();
    virtual bool ShowFieldNumbers();
};

class DefaultCitationServices : public CitationServices {
public:
    DBDocument* OpenDatabase(const std::filesystem::path& path) override;
    // The live database documents that have a path, in the order they were made.
    std::vector<DBDocument*> OpenDatabases() override;
    DBDocument* ActiveDatabaseWindowDocument() override { return nullptr; }
    CitationRunServices RunServices() override;
};

// An output style of the path opened read-only without a window; an empty reference after a
// reported failure.
DocumentRef OpenOutputStyleWithoutWindow(const std::string& path);

} // namespace qx
