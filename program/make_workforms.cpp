// qx-make-workforms FOLDER: writes the workforms that ship with the program into FOLDER, with
// the program's own workform document, so the shipped files are exactly what the program
// writes. Run by the build. Exit status 0 when every file was written, else 1.
#include <cstdio>
#include <string>

#include "database/database_services.h"
#include "database/fields/built_in_workforms.h"
#include "platform/prompt.h"

namespace {

class ConsolePrompt : public qx::PromptService {
public:
    int Show(const std::string& text, unsigned, unsigned) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
        return qx::IDOK;
    }
};

} // namespace

int main(int argc, char** argv)
{
    qx::InstallDatabaseHeadlessServices();
    if (argc != 2) {
        std::fprintf(stderr, "usage: qx-make-workforms FOLDER\n");
        return 1;
    }
    ConsolePrompt prompt;
    qx::SetPromptService(&prompt);
    return qx::WriteBuiltInWorkforms(argv[1]) ? 0 : 1;
}
