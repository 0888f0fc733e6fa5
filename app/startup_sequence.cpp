#include "app/startup_sequence.h"

namespace qx {

StartupResult RunStartup(StartupServices& services, const CommandLineInfo& info)
{
    if (services.HandOffToRunningInstance(info))
        return StartupResult::HandedOff;
    services.ListenForOtherInstances();
    if (info.resetSettings || services.ShiftHeld())
        services.ResetSettings();
    services.InitSockets();
    services.ShowSplash();
    services.InitStyledTextDefaults();
    services.RegisterDocTemplates();
    services.LoadStartupSettings();
    if (!services.CreateMainFrame())
        return StartupResult::Failed;
    services.ShowMainFrame();
    // Files named on the command line replace the restored files even when none opens.
    if (info.HasFiles())
        services.OpenFiles(info);
    else if (!services.ReopenRestoredFiles())
        services.RunOpenCommand();
    return StartupResult::Running;
}

} // namespace qx
