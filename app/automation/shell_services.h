// The application services of the running program: databases open through the application
// object (an open document is used as it is, else the file opens, or is created, in a window
// of its own), with the user's settings and the program's workform list.
#pragma once

#include "exchange/import/application_services.h"

namespace qx {

class CQuillexApp;

class ShellApplicationServices : public ApplicationServices {
public:
    explicit ShellApplicationServices(CQuillexApp& app) : m_app(app) {}

    DBDocument* OpenDatabase(const std::filesystem::path& path) override;
    bool DiscardDuplicatesAllowed() override;
    const WorkformList& GetWorkforms() override;

private:
    CQuillexApp& m_app;
};

} // namespace qx
