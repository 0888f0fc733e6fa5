// The output layer's door: the fonts formatted output is measured and written with, installed in
// one call. The program installs the system's (app/program_services.h); tools, fuzzers,
// benchmarks and test mains the quiet answers (InstallOutputHeadlessServices). Objects are not
// owned: they must outlive the installation.
#pragma once

#include "output/citations/numbering_layout.h"
#include "output/rtf_font_table.h"

namespace qx {

struct OutputServices {
    TextMeasurer* textMeasurer = nullptr;
    RtfFontProvider* rtfFonts = nullptr;
};

// Installs every member; throws std::invalid_argument, naming it, for a missing one.
void InstallOutputServices(const OutputServices& services);
void RemoveOutputServices();
// What a program without windows answers: fixed-pitch measures, an empty RTF font table.
OutputServices OutputHeadlessServices();
// The styles, database and foundation layers' quiet answers too.
void InstallOutputHeadlessServices();

} // namespace qx
