/*
 * Sorts the arguments into switches, unknown options and files in one pass, and holds the usage
 * text. No switch is acted on here; the caller reads the filled structure.
 */
#include "app/command_line.h"

namespace qx {

CommandLineInfo ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLineInfo info;
    // Cleared by the first "--"; a later "--" is then a file itself.
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            info.showHelp = true;
        } else if (options && arg == "--reset-settings") {
            info.resetSettings = true;
        } else if (options && arg == "--automation") {
            info.automation = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // Must follow the known switches, or it would take them as unknown. An empty argument
            // fails the size test and lands among the files.
            info.unknownOptions.push_back(arg);
        } else {
            info.files.push_back(arg);
        }
    }
    return info;
}

std::string CommandLineUsage()
{
    return "Usage: quillex [--reset-settings] [--automation] [FILE...]\n"
           "Opens each FILE (databases, output styles, workforms, term and journal lists) in\n"
           "Quillex 5. When Quillex 5 is already running, the files open in that window.\n"
           "  --reset-settings  return every setting to its default first\n"
           "  --automation      start hidden for a client of the automation objects\n"
           "  --help            show this text and exit\n";
}

} // namespace qx
