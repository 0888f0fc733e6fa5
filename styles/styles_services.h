// The styles layer's door: how output styles are read and chosen and how the journal lists they
// name are opened, installed in one call. The program installs its own (app/program_services.h);
// tools, fuzzers, benchmarks and test mains the quiet answers (InstallStylesHeadlessServices).
#pragma once

#include "styles/db_stored_settings.h"
#include "styles/format/journal_list_lookup.h"
#include "styles/output_style_opener.h"

namespace qx {

struct StylesServices {
    OutputStyleServices outputStyles;
    JournalListOpener openJournalList;
    // The style a window formats with.
    OutputStyleOpener openOutputStyle;
};

// Installs every member; throws std::invalid_argument, naming it, for a missing function.
void InstallStylesServices(const StylesServices& services);
void RemoveStylesServices();
// What a program without windows answers: a style is read from its file alone, the chooser
// chooses nothing, a style to format with is read alone, no journal list opens (titles print as
// they are).
StylesServices StylesHeadlessServices();
// The database and foundation layers' quiet answers too.
void InstallStylesHeadlessServices();

} // namespace qx
