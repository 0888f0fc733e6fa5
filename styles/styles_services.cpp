/*
 * Installs, removes and builds the functions behind three service slots that decide how output
 * styles and journal lists are read, chosen and opened. Removal runs in the reverse order of
 * installing, and the headless set goes through the same install function as a caller's own.
 */
#include "styles/styles_services.h"

#include <stdexcept>

#include "database/database_services.h"

namespace qx {

void InstallStylesServices(const StylesServices& s)
{
    // Tested before the first Install, so a throw here leaves all three slots as they were.
    if (!s.outputStyles.readStyle || !s.outputStyles.chooseStyle)
        throw std::invalid_argument("outputStyles cannot be installed empty");
    OutputStylesSlot().Install(s.outputStyles);
    JournalListOpenerSlot().Install(s.openJournalList);
    OutputStyleOpenerSlot().Install(s.openOutputStyle);
}

void RemoveStylesServices()
{
    OutputStyleOpenerSlot().Remove();
    JournalListOpenerSlot().Remove();
    OutputStylesSlot().Remove();
}

StylesServices StylesHeadlessServices()
{
    StylesServices s;
    s.outputStyles.readStyle = &ReadOutputStyleFileAlone;
    s.outputStyles.chooseStyle = [](std::filesystem::path&) { return false; };
    s.openJournalList = [](const std::string&) { return JournalTitleLookup(); };
    s.openOutputStyle = &ReadOutputStyleAlone;
    return s;
}

void InstallStylesHeadlessServices()
{
    InstallDatabaseHeadlessServices();
    InstallStylesServices(StylesHeadlessServices());
}

} // namespace qx
