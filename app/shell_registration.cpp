/*
 * Registers the program and its file kinds with a Linux desktop for the current user.
 * RegisterShellFileTypes finds the data folder, WriteShellFileTypes writes a desktop entry, a MIME
 * package and a D-Bus service file below it, and two database tools then run for the files that
 * changed. The kKinds table feeds both the desktop entry and the MIME package, so the types they
 * name stay in step. Each file is first compared with its new text, so once the files are in place
 * a repeated call with the same program path writes nothing.
 */
#include "app/shell_registration.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/automation/automation_bus_names.h"
#include "foundation/files/user_folders.h"

// POSIX leaves this declaration to the program; it passes the whole environment, PATH included, on
// to the tools.
extern char** environ;

namespace qx {

namespace {

struct MimeKind {
    const char* type;
    const char* comment;
    const char* glob;
    const char* kind; // file kind at offset 12, little-endian
};

// Two kinds share *.qjl, so the file name alone cannot tell them apart and the kind number in the
// file has to. The strings go into XML unescaped and must hold no &, < or double quote.
constexpr MimeKind kKinds[] = {
    {"application/x-quillex-database", "Quillex database", "*.qdt", "0x8002"},
    {"application/x-quillex-output-style", "Quillex output style", "*.qos", "0x8005"},
    {"application/x-quillex-workform", "Quillex workform", "*.qwf", "0x8004"},
    {"application/x-quillex-term-list", "Quillex term list", "*.qjl", "0x8006"},
    {"application/x-quillex-journal-list", "Quillex journal list", "*.qjl", "0x8007"},
};

std::filesystem::path DataHome()
{
    // A relative XDG_DATA_HOME is ignored in favour of HOME; with HOME unset or empty too, the
    // empty path tells the caller to give up.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return data;
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) / ".local" / "share"
                         : std::filesystem::path();
}

// Runs a tool found on PATH with its arguments, no shell; false when it is not installed or
// fails.
bool RunTool(const std::string& tool, const std::string& argument)
{
    std::vector<char*> argv{const_cast<char*>(tool.c_str()), const_cast<char*>(argument.c_str()),
                            nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 go to /dev/null, so the tool's messages do not mix with the program's
    // own output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int started = posix_spawnp(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    // A signal may interrupt waitpid before the tool ends, and the wait then starts again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Desktop entry values may not hold line breaks; "%" and spaces in the path are escaped.
std::string QuoteExec(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        // Two levels of escapes are undone on reading, first the entry's string value and then the
        // quoted argument, so $ is written as two backslashes and $.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += "\\\\";
        // A single % would start a field code such as %F, so 100% becomes 100%%.
        if (c == '%')
            quoted += '%';
        if (c != '\n' && c != '\r')
            quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::string DesktopEntryText(const std::filesystem::path& program)
{
    std::string types;
    for (const MimeKind& kind : kKinds)
        types += std::string(kind.type) + ";";
    // %F stays outside the quoted path, so the launcher replaces it with the chosen files as
    // separate arguments. Each type in MimeType ends with a semicolon, the last one too.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Quillex 5\n"
           "GenericName=Bibliographic Database Manager\n"
           "Comment=Keep references in databases and format them into bibliographies\n"
           "Exec=" +
           QuoteExec(program.string()) +
           " %F\n"
           "Icon=quillex\n"
           "Terminal=false\n"
           "Categories=Office;Education;\n"
           "MimeType=" +
           types + "\n";
}

std::string DBusServiceText(const std::filesystem::path& program)
{
    // The bus splits Exec as a shell does, without the desktop entry's extra level of escapes.
    std::string quoted = "\"";
    for (char c : program.string()) {
        // One backslash is enough here: $ becomes \$.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c != '\n' && c != '\r')
            quoted += c;
    }
    quoted += '"';
    return "[D-BUS Service]\n"
           "Name=" +
           std::string(automation::kBusName) +
           "\n"
           "Exec=" +
           quoted + " --automation\n";
}

std::string MimePackageText()
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const MimeKind& kind : kKinds) {
        text += std::string("  <mime-type type=\"") + kind.type + "\">\n";
        text += std::string("    <comment>") + kind.comment + "</comment>\n";
        // The nested match makes both conditions necessary. As little16, 0x8002 stands for the
        // bytes 02 80 at offset 12.
        text += "    <magic priority=\"60\">\n"
                "      <match type=\"little32\" value=\"0x005CF4B4\" offset=\"0\">\n"
                "        <match type=\"little16\" value=\"" +
                std::string(kind.kind) +
                "\" offset=\"12\"/>\n"
                "      </match>\n"
                "    </magic>\n";
        text += std::string("    <glob pattern=\"") + kind.glob + "\"/>\n";
        text += "  </mime-type>\n";
    }
    return text + "</mime-info>\n";
}

// True only when new text is in place; false means either unchanged or not written.
bool WriteFileIfChanged(const std::filesystem::path& file, const std::string& text)
{
    {
        std::ifstream in(file, std::ios::binary);
        if (in && std::string(std::istreambuf_iterator<char>(in), {}) == text)
            return false;
    }
    std::error_code ec;
    // In the user's data folder, made the user's alone like every folder made there.
    MakeFolders(file.parent_path(), ec);
    // The text goes to a neighbouring file first, which is closed at the end of its block and then
    // renamed, so a failed write leaves the old file whole.
    const auto temp = std::filesystem::path(file).concat(".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return false;
    }
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

ShellFilesWritten WriteShellFileTypes(const std::filesystem::path& dataFolder,
                                      const std::filesystem::path& program)
{
    ShellFilesWritten written;
    written.desktopEntry = WriteFileIfChanged(dataFolder / "applications" / "quillex.desktop",
                                              DesktopEntryText(program));
    written.mimePackage =
        WriteFileIfChanged(dataFolder / "mime" / "packages" / "quillex.xml", MimePackageText());
    written.dbusService = WriteFileIfChanged(dataFolder / "dbus-1" / "services" /
                                                 (std::string(automation::kBusName) + ".service"),
                                             DBusServiceText(program));
    return written;
}

bool RegisterShellFileTypes(const std::filesystem::path& program)
{
    const std::filesystem::path data = DataHome();
    if (data.empty())
        return false;
    const ShellFilesWritten written = WriteShellFileTypes(data, program);
    // Each tool runs only when its source file changed, and its result is not used, since the
    // files are written either way. After the program moves, the desktop entry changes but the
    // MIME package, which holds no path, does not.
    if (written.desktopEntry)
        RunTool("update-desktop-database", (data / "applications").string());
    if (written.mimePackage)
        RunTool("update-mime-database", (data / "mime").string());
    return written.desktopEntry || written.mimePackage || written.dbusService;
}

} // namespace qx
