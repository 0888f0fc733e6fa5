// ProgramServiceSet: the running program's services (program_services.h) with the windows
// behind them: message boxes, the progress window, File Properties and Rename, the output style
// chooser, the dialogs of the database commands, the clipboard, the frames documents open in.
// The shell makes one at start-up, before anything can ask for one, and keeps it installed
// until it goes; it also gives the record windows the dialogs of the database window. The set
// sees the shell only through ServiceShell: its main window, its help and Import Text File.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "app/program_services.h"

class wxAuiMDIParentFrame;
class wxMenuBar;

namespace qx {

class CDocument;
class CHelpBook;
class CMainFrame;
class CQuillexApp;

// What the services ask of the program's shell beyond the application object.
class ServiceShell {
public:
    // The main window, the parent of the services' dialogs; null while there is none.
    virtual CMainFrame* GetMainFrame() const = 0;
    virtual CHelpBook& GetHelp() = 0;
    // Import Text File with `database` as the target (CQuillexShell::ImportTextFile).
    virtual CDocument* ImportTextFile(const std::filesystem::path& database) = 0;

protected:
    ~ServiceShell() = default;
};

class ProgramServiceSet {
public:
    // Makes and installs every service; throws when one is missing (see
    // InstallProgramServices). Frames are made once the main window is set.
    // Both must outlive the set.
    ProgramServiceSet(CQuillexApp& app, ServiceShell& shell);
    // Takes them back.
    ~ProgramServiceSet();
    ProgramServiceSet(const ProgramServiceSet&) = delete;
    ProgramServiceSet& operator=(const ProgramServiceSet&) = delete;

    const ProgramServices& Get() const { return m_services; }
    // The window that document windows open in; null when it has gone.
    void SetMainFrame(wxAuiMDIParentFrame* frame);
    // Makes the menu bar a document window shows while it is in front, from its menu's number.
    void SetMenuBarMaker(std::function<wxMenuBar*(unsigned menuId)> maker);

private:
    struct Objects;
    std::unique_ptr<Objects> m_objects;
    ProgramServices m_services;
};

} // namespace qx
