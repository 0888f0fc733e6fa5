// Every benchmark runs with the quiet answers of a program without windows.
#include "app/program_services.h"

namespace {

const bool g_installed = [] {
    qx::InstallHeadlessServices();
    return true;
}();

} // namespace
