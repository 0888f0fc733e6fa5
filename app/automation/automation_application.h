// IApplication: the automation object outside programs create by the program id
// "Quillex5.IApplication". It hands out the other automation objects: a workform server, and
// an import interface bound to the database document of a path. The objects it makes belong
// to the caller. Main thread only.
#pragma once

#include <filesystem>
#include <memory>

namespace qx {

class ApplicationServices;
class ImportInterface;
class IWorkformServerDispatch;

class IApplication {
public:
    explicit IApplication(ApplicationServices& services) : m_services(services) {}

    std::unique_ptr<IWorkformServerDispatch> GetWorkformServer();
    // The database of the path through the application (created when it does not exist; a
    // document open read-only is refused, and every failure is reported to the user there).
    // Null when no document results; else an import interface holding the document.
    std::unique_ptr<ImportInterface> GetImportInterface(const std::filesystem::path& path);

private:
    ApplicationServices& m_services;
};

} // namespace qx
