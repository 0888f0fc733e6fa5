/*
 * Runs ClassifyOpenTarget over a table of texts and checks the kind and target returned for each,
 * against real files in a temporary folder, since a path's answer depends on what is on disk.
 */
#include "editing/open_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace qx {
namespace {

TEST(OpenTargetTest, AddressesFilesAndWhatMayRun)
{
    test::TempDir dir;
    std::ofstream(dir.File("paper.pdf")) << "%PDF";
    std::ofstream(dir.File("run.desktop")) << "[Desktop Entry]";
    std::ofstream(dir.File("tool")) << "#!/bin/sh";
    // Only this file gets an execute bit. The .desktop file has to count as executable without
    // one, while the PDF stays a plain file.
    std::filesystem::permissions(dir.File("tool"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    struct Case {
        std::string text;
        OpenTargetKind kind;
        std::string target;
    };
    const Case cases[] = {
        {"  https://example.org/a?b=1 ", OpenTargetKind::WebAddress, "https://example.org/a?b=1"},
        {"www.example.org", OpenTargetKind::WebAddress, "http://www.example.org"},
        {"MAILTO:someone@example.org", OpenTargetKind::WebAddress, "MAILTO:someone@example.org"},
        {dir.File("paper.pdf").string(), OpenTargetKind::File, dir.File("paper.pdf").string()},
        {"file://" + dir.File("paper.pdf").string(), OpenTargetKind::File,
         dir.File("paper.pdf").string()},
        {dir.File("run.desktop").string(), OpenTargetKind::Executable,
         dir.File("run.desktop").string()},
        {dir.File("tool").string(), OpenTargetKind::Executable, dir.File("tool").string()},
        {dir.File("missing.pdf").string(), OpenTargetKind::Nothing, ""},
        {"rm -rf ~; echo", OpenTargetKind::Nothing, ""},
        {"relative/paper.pdf", OpenTargetKind::Nothing, ""},
        {"   ", OpenTargetKind::Nothing, ""},
    };
    for (const Case& c : cases) {
        // Names the text in any failure, as the checks below are shared by all cases.
        SCOPED_TRACE(c.text);
        const OpenTarget target = ClassifyOpenTarget(c.text);
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.target, c.target);
    }
}

} // namespace
} // namespace qx
