/*
 * Writes the built-in workforms to the Forms folder of a temporary program folder, puts one
 * unreadable file beside them and loads the startup settings. It then looks up each built-in
 * workform by its id in the shared list and compares name and file name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/quillex_app.h"
#include "database/fields/built_in_workforms.h"
#include "database/fields/workform_list.h"
#include "foundation/files/paths.h"
#include "platform/prompt.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

TEST(WorkformStartup, EveryWorkformFileOfTheFolderIsReadAtStartUp)
{
    test::ScopedConfigDir config;
    test::TempDir dir;
    SetProgramFolder(dir.Path());
    ASSERT_TRUE(WriteBuiltInWorkforms(dir.File("Forms")));
    // A damaged file is left out; the others still load.
    std::ofstream(dir.File("Forms/broken.qwf")) << "not a workform";
    ScriptedPrompt prompt;
    prompt.Answer({IDOK, IDOK, IDOK});

    CQuillexApp app;
    app.LoadStartupSettings();
    for (const BuiltInWorkform& workform : BuiltInWorkforms()) {
        SCOPED_TRACE(workform.name);
        const WorkformDefinition* definition = TheWorkformList().FindById(workform.id);
        EXPECT_EQ(definition->GetName(), workform.name);
        // The last path component alone is compared, so the changing name of the temporary folder
        // does not matter.
        EXPECT_EQ(std::filesystem::path(definition->GetFilePath()).filename(), workform.fileName);
    }
    EXPECT_EQ(TheWorkformList().GetIdByNameOrLetter("journal, article"), 0);
    EXPECT_STREQ(TheWorkformList().GetFieldLabel(6, 9), "Book Title");
}

} // namespace
} // namespace qx
