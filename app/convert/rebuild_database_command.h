// The program's side of Rebuild Database and of the conversion of earlier-version family
// databases: the file dialogs of the database template (through the document host), the
// database window for the finished copy, and the rebuilder that the database engine's open
// calls for a database of an earlier version. The copy itself is RebuildDatabase
// (exchange/convert/database_rebuild.h).
#pragma once

#include <filesystem>
#include <functional>

#include "database/db_database.h"
#include "exchange/convert/database_rebuild.h"
#include "platform/service_slot.h"

namespace qx {

class CQuillexApp;

// The journal-title choices of a conversion (the windows install the dialog, tools keep the
// choices as remembered and ask nothing); false on Cancel.
using WorkformRemapChooser = std::function<bool(WorkformRemapMap& map)>;
ServiceSlot<WorkformRemapChooser>& WorkformRemapSlot();

class ProgramRebuildSteps : public RebuildSteps {
public:
    explicit ProgramRebuildSteps(CQuillexApp& app) : m_app(app) {}

    // The Save As dialog of the database template in the source's folder, proposing the name
    // with ".qdt". A name without an extension gets ".qdt"; when that file exists the user is
    // asked whether to replace it (No asks for a name again).
    std::optional<std::filesystem::path> ChooseTarget(const std::filesystem::path& source,
                                                      const std::string& proposed) override;
    // The older installation's workforms (earlier_workform_import.h); never abandons the copy.
    bool ImportEarlierWorkforms() override;
    bool ChooseWorkformRemap(WorkformRemapMap& map) override;
    // The database template's ShowDocument.
    bool ShowDocument(DBDocument& document) override;

private:
    CQuillexApp& m_app;
};

// Installed by the program: conversions run RebuildDatabase with ProgramRebuildSteps; key
// files are rebuilt as the engine's default does.
class ProgramDatabaseRebuilder : public DatabaseRebuilder {
public:
    explicit ProgramDatabaseRebuilder(CQuillexApp& app) : m_app(app) {}
    void RebuildDatabase(const std::filesystem::path& path, unsigned captionId,
                         bool conversion) override;
    void RebuildKeyFile(DBDatabase& database, unsigned captionId) override
    {
        database.RecreateKeyFile(captionId);
    }

private:
    CQuillexApp& m_app;
};

// Rebuild Database (ID_REBUILD_DATABASE): the Open dialog of the database template, then the copy
// in rebuild mode ("Rebuilding Database..."). An exception the copy lets through is reported.
// Answers the new database's document, or null.
DBDocument* RunRebuildDatabaseCommand(CQuillexApp& app);

} // namespace qx
