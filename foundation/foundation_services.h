// The foundation layer's door: the services its core asks of the program (the progress
// window, File Properties and Rename, the printer's fonts, the clipboard, the idle timer),
// installed in one call. The program installs its windows (app/program_services.h); tools,
// fuzzers, benchmarks and test mains install the quiet answers (InstallFoundationHeadless-
// Services). Objects are not owned: they must outlive the installation.
#pragma once

#include "foundation/document_dialogs.h"
#include "foundation/font_charset_resolver.h"
#include "foundation/tasks/idle_timer_task.h"
#include "foundation/tasks/progress.h"
#include "foundation/window/clipboard_session.h"
#include "foundation/window/font_settings.h"

namespace qx {

struct FoundationServices {
    ProgressFactory progress;
    FilePropertiesRunner fileProperties;
    RenameFileRunner renameFile;
    // Null: no clipboard (its commands say it is not available), no idle timer.
    ClipboardBackend* clipboard = nullptr;
    IdleTimerBackend* idleTimer = nullptr;
    PrinterFontSource printerFonts;
    const FontCharsetResolver* fontCharsets = nullptr;
};

// Installs every member; throws std::invalid_argument, naming it, for a missing function or
// resolver (members installed before it stay installed).
void InstallFoundationServices(const FoundationServices& services);
void RemoveFoundationServices();
// What a program without windows answers: progress that shows nothing, File Properties
// accepted unchanged, Rename cancelled, no clipboard, no idle timer (idle tasks never run), no
// printer fonts, the fixed font character sets.
FoundationServices FoundationHeadlessServices();
void InstallFoundationHeadlessServices();

} // namespace qx
