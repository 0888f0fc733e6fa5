// Workforms of the older installation found through its settings file and saved as current
// workform files: which are imported, under which short names, and what is skipped.
#include "exchange/convert/earlier_workform_import.h"

#include <gtest/gtest.h>

#include <fstream>

#include "database/fields/workform_doc.h"
#include "database/fields/workform_list.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_kind_folders.h"
#include "foundation/files/paths.h"
#include "platform/docview/doc_host.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/strings_conversion.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Gives each test its own program, settings and home folders. The document host and the program
// folder are global, so the destructor has to put them back for the tests that follow.
class EarlierWorkformImportTest : public ::testing::Test {
protected:
    // The program folder must be set before the folders are updated, as they are worked out from
    // it. The workform folder is created last, because only then is its path known.
    EarlierWorkformImportTest()
    {
        SetDocViewHost(&host);
        SetProgramFolder(dir.File("program"));
        fs::create_directories(dir.File("program/Forms"));
        UpdateFileKindFolders();
        fs::create_directories(GetFileKindFolders(FileKind::Workform).GetPreferredFolder());
        list.Add(std::make_unique<WorkformDefinition>("Journal Article", 3, WorkformLabels{}, ""));
    }
    // Runs while the members still exist, so the global pointer is cleared before the host it
    // points to is destroyed.
    ~EarlierWorkformImportTest() override
    {
        SetDocViewHost(nullptr);
        SetProgramFolder({});
        UpdateFileKindFolders();
    }

    // An older workform file: the current layout under an older name.
    void MakeForm(const std::string& name, int16_t id)
    {
        // Saved under the current extension first and then moved to the older name, so only the
        // name makes the file look old.
        const auto written = dir.File("made.qwf");
        CWorkformDoc doc;
        // The document lives on the stack, and closing it must not delete it as MFC does by
        // default.
        doc.m_bAutoDelete = false;
        doc.OnNewDocument();
        doc.m_workformId = id;
        doc.SetTitleString("Form " + name);
        ASSERT_TRUE(doc.SaveWorkform(written, false));
        doc.OnCloseDocument();
        fs::create_directories(dir.File(name).parent_path());
        fs::rename(written, dir.File(name));
    }
    // The stream is a temporary, so the text is on disk before the import reads it.
    void WriteIni(const std::string& text) { std::ofstream(dir.File("Quillex3.ini")) << text; }
    // Imported workforms go to the user's workform folder, never the program's.
    fs::path Imported(const std::string& name)
    {
        return GetFileKindFolders(FileKind::Workform).GetPreferredFolder() / name;
    }

    // Members are built in this order and before the constructor body, so the settings and home
    // folders are already replaced when it looks up any path.
    test::ScopedConfigDir config;
    test::ScopedHome home;
    test::TempDir dir;
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    WorkformList list{7};
};

TEST_F(EarlierWorkformImportTest, ImportsUnknownIdsUnderShortNumberedNames)
{
    MakeForm("old/FORMS/AAA.FRM", 601);
    MakeForm("old/FORMS/bbb.frm", 601);     // same id: the first listed wins
    MakeForm("old/FORMS/sub/CCC.FRM", 604); // sub-folders are not searched
    MakeForm("more/LONGNAMEFORM.FRM", 602);
    MakeForm("more/LONGNAMEFORMX.frm", 603);
    MakeForm("more/BUILTIN.FRM", 3); // a built-in id
    std::ofstream(dir.File("more/BROKEN.FRM")) << "not a workform";
    // The older program's path as it wrote it, with its own separators.
    std::string program = dir.File("old").string() + "\\QUILLEX.EXE";
    // The program's path leads to the "FORMS" folder beside the program, while the workform path
    // names its folder directly.
    WriteIni("[Application Options]\nApplication Pathname=" + program +
             "\n[Directories]\nWorkform File Path=" + dir.File("more").string() + "\n");

    const auto result = ImportEarlierWorkforms(dir.File("Quillex3.ini"), list,
                                               GetFileKindFolders(FileKind::Workform));

    // Imported are ids 601, 602 and 603. Known are the second 601, taken by then, and the built-in
    // 3. The broken file is the one failure, and the form in the sub-folder is not counted at all.
    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(result.known, 2);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(prompt.Shown().size(), 1u); // the broken file's failed open
    // Names are cut to eight characters in upper case. Both long names shorten to LONGNAME, so the
    // second gives up its last character for a digit and becomes LONGNAM0.
    for (auto [name, id] :
         {std::pair{"AAA.QWF", 601}, {"LONGNAME.QWF", 602}, {"LONGNAM0.QWF", 603}}) {
        ASSERT_TRUE(fs::exists(Imported(name))) << name;
        ASSERT_TRUE(list.Exists(static_cast<int16_t>(id))) << name;
        EXPECT_TRUE(
            IsSameFile(list.FindById(static_cast<int16_t>(id))->GetFilePath(), Imported(name)))
            << name;
    }
    EXPECT_FALSE(list.Exists(604));
    EXPECT_FALSE(fs::exists(Imported("BBB.QWF")));
    EXPECT_FALSE(fs::exists(Imported("BUILTIN.QWF")));
}

TEST_F(EarlierWorkformImportTest, NothingWithoutTheSettingsFileOrItsKeys)
{
    // The form lies where the first test finds one, so finding nothing is due to the settings
    // alone.
    MakeForm("old/Forms/AAA.FRM", 611);
    const auto none = ImportEarlierWorkforms(dir.File("Quillex3.ini"), list,
                                             GetFileKindFolders(FileKind::Workform));
    // The counts are summed, so a single check covers all three.
    EXPECT_EQ(none.imported + none.known + none.failed, 0);
    // A bare program name names no folder.
    WriteIni("[Application Options]\nApplication Pathname=QUILLEX.EXE\n");
    const auto bare = ImportEarlierWorkforms(dir.File("Quillex3.ini"), list,
                                             GetFileKindFolders(FileKind::Workform));
    EXPECT_EQ(bare.imported + bare.known + bare.failed, 0);
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(EarlierWorkformImportTest, AWorkformWithEveryShortNameTakenIsReportedAndSkipped)
{
    MakeForm("more/X.FRM", 621);
    std::ofstream(Imported("X.QWF"));
    // Together with X.QWF this fills 1001 names. Empty files will do, as it is enough that a name
    // exists.
    for (int n = 0; n <= 999; ++n) // X0-X9, X10-X99, X100-X999
        std::ofstream(Imported("X" + std::to_string(n) + ".QWF"));
    WriteIni("[Directories]\nWorkform File Path=" + dir.File("more").string() + "\n");

    const auto result = ImportEarlierWorkforms(dir.File("Quillex3.ini"), list,
                                               GetFileKindFolders(FileKind::Workform));

    EXPECT_EQ(result.failed, 1);
    // A workform that could not be saved must not enter the list, where it would have no file
    // behind it.
    EXPECT_FALSE(list.Exists(621));
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].helpContext, IDS_EARLIER_WORKFORM_NO_NAME);
    EXPECT_NE(prompt.Shown()[0].text.find("X.FRM"), std::string::npos);
}

TEST_F(EarlierWorkformImportTest, SettingsFileIsFoundBesideTheSettingsWhateverItsCase)
{
    std::ofstream(config.Path() / "QUILLEX3.INI") << "[Directories]\nWorkform File Path=/x\n";
    // The file is written in capitals here, while the other tests spell it "Quillex3.ini".
    EXPECT_EQ(EarlierSettingsFilePath(), config.Path() / "QUILLEX3.INI");
    // Section and key names are matched without regard to case as well, and the fourth argument
    // below is what a missing key returns.
    EXPECT_EQ(ReadIniString(EarlierSettingsFilePath(), "directories", "workform file path"), "/x");
    EXPECT_EQ(ReadIniString(EarlierSettingsFilePath(), "Directories", "Missing", "none"), "none");
    // A path stored in the settings wins over the file found beside them, and it is returned
    // although this test creates no such file.
    WriteProfileString("Directories", "Earlier Settings File", "/elsewhere/old.ini");
    EXPECT_EQ(EarlierSettingsFilePath(), fs::path("/elsewhere/old.ini"));
}

} // namespace
} // namespace qx
