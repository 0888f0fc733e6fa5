// The running program's services for the word-processor link: databases and output styles open
// through the application object (a database not yet open opens in a window of its own), the
// open databases in the database template's order, and the active database window of the main
// window.
#pragma once

#include "app/wp_link/citation_services.h"

namespace qx {

class CQuillexShell;

class ShellCitationServices : public CitationServices {
public:
    explicit ShellCitationServices(CQuillexShell& shell) : m_shell(shell) {}

    DBDocument* OpenDatabase(const std::filesystem::path& path) override;
    std::vector<DBDocument*> OpenDatabases() override;
    DBDocument* ActiveDatabaseWindowDocument() override;
    CitationRunServices RunServices() override;

private:
    CQuillexShell& m_shell;
};

} // namespace qx
