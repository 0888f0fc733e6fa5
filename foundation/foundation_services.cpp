/*
 * Hands one set of services to the separate slots and backends that the layer reads them from,
 * takes them out again, and builds the set for programs without windows. Removal runs in the
 * reverse order of installation.
 */
#include "foundation/foundation_services.h"

namespace qx {

void InstallFoundationServices(const FoundationServices& s)
{
    ProgressSlot().Install(s.progress);
    FilePropertiesSlot().Install(s.fileProperties);
    RenameFileSlot().Install(s.renameFile);
    PrinterFontsSlot().Install(s.printerFonts);
    // Comes after the new source is in its slot, so the next reading of faces goes to that source.
    ForgetPrinterFontCharsets();
    FontCharsetsSlot().Install(s.fontCharsets);
    SetClipboardBackend(s.clipboard);
    IdleTimerTask::SetBackend(s.idleTimer);
}

void RemoveFoundationServices()
{
    IdleTimerTask::SetBackend(nullptr);
    SetClipboardBackend(nullptr);
    FontCharsetsSlot().Remove();
    PrinterFontsSlot().Remove();
    ForgetPrinterFontCharsets();
    RenameFileSlot().Remove();
    FilePropertiesSlot().Remove();
    ProgressSlot().Remove();
}

FoundationServices FoundationHeadlessServices()
{
    // Static because the returned struct holds a bare pointer to it, which must stay valid after
    // the return.
    static const FixedFontCharsetResolver fixedCharsets;
    FoundationServices s;
    s.progress = [](int32_t low, int32_t high, unsigned) {
        return std::make_unique<SilentProgress>(low, high);
    };
    s.fileProperties = [](FileProperties&) { return true; };
    s.renameFile = [](const std::filesystem::path&) { return std::optional<std::string>(); };
    s.printerFonts = [] { return std::vector<std::pair<std::string, int>>(); };
    s.fontCharsets = &fixedCharsets;
    return s;
}

void InstallFoundationHeadlessServices()
{
    InstallFoundationServices(FoundationHeadlessServices());
}

} // namespace qx
