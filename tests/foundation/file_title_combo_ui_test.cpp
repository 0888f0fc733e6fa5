/*
 * Puts the file combo box in place of a plain wxChoice in a real frame, fills it from two folders
 * and exchanges paths with its selection. Items show sorted titles while each keeps its full path,
 * so text and path have to stay together as items are added.
 */
#include "foundation/files/file_title_combo_ui.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

TEST(FileTitleComboUi, FilesByTitleWithPaths)
{
    test::TempDir dir;
    for (const char* folder : {"styles/more", "mine"})
        fs::create_directories(dir.File(folder));
    // One file lies in a subfolder, one has its extension in capitals and one must be left out.
    for (const char* file : {"styles/The Vancouver.qos", "styles/more/APA.qos",
                             "mine/Vancouver.QOS", "mine/notes.txt"})
        std::ofstream(dir.File(file)) << "x";

    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Combo"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* placeholder = new wxChoice(frame, 4321);
    sizer->Add(placeholder);
    frame->SetSizer(sizer);

    auto* combo = new CFileTitleComboBox;
    ASSERT_TRUE(combo->SubclassItem(4321, frame));
    EXPECT_EQ(frame->FindWindow(4321), combo);
    EXPECT_EQ(combo->GetContainingSizer(), sizer);
    combo->SetExtension(".qos");
    combo->FillWithFiles(dir.File("styles").native() + ";" + dir.File("mine").native(), ".qos");

    ASSERT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetString(0), wxS("APA"));
    EXPECT_EQ(combo->GetString(1), wxS("The Vancouver"));
    EXPECT_EQ(combo->GetString(2), wxS("Vancouver"));
    EXPECT_EQ(combo->GetItemPath(0), dir.File("styles/more/APA.qos"));
    EXPECT_EQ(combo->GetItemPath(2), dir.File("mine/Vancouver.QOS"));
    EXPECT_TRUE(combo->GetItemPath(3).empty());

    fs::path path = dir.File("styles/The Vancouver.qos");
    combo->ExchangePath(false, path);
    EXPECT_EQ(combo->GetSelection(), 1);
    // A path not in the list is added, though no such file exists: AMA sorts before APA, so it
    // becomes item 0 of four.
    path = dir.File("elsewhere/AMA.qos");
    combo->ExchangePath(false, path);
    EXPECT_EQ(combo->GetCount(), 4u);
    EXPECT_EQ(combo->GetSelection(), 0);
    fs::path saved;
    combo->ExchangePath(true, saved);
    EXPECT_EQ(saved, dir.File("elsewhere/AMA.qos"));
    // The frame owns the combo box, so nothing else is deleted.
    frame->Destroy();
}

} // namespace
} // namespace qx
