// The help book: a page for every window and task, each listed in the book's contents and
// files, and every link of the book (F1's pages, the index, the pages' own links) landing on
// a page and anchor that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/help_topics.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

const fs::path kBook = QX_HELP_DIR;

std::string Read(const std::string& name)
{
    std::ifstream in(kBook / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "page.html#anchor" names a file of the book and, when given, an anchor in it.
::testing::AssertionResult Lands(const std::string& link)
{
    const std::string page = link.substr(0, link.find('#'));
    if (!fs::exists(kBook / page))
        return ::testing::AssertionFailure() << link << ": no such page";
    if (link.find('#') != std::string::npos) {
        const std::string anchor = link.substr(link.find('#') + 1);
        if (Read(page).find("name=\"" + anchor + "\"") == std::string::npos)
            return ::testing::AssertionFailure() << link << ": no such anchor";
    }
    return ::testing::AssertionSuccess();
}

TEST(HelpBook, EveryWindowHasAPageThatExists)
{
    for (int id = 139; id <= 146; ++id) {
        const std::string page = HelpPageForHelpId(id);
        EXPECT_FALSE(page.empty()) << id;
        EXPECT_TRUE(Lands(page));
    }
    for (unsigned id : {129u, 131u, 132u, 133u, 134u, 135u, 136u, 137u, 138u}) {
        const std::string page = HelpPageForTemplate(id);
        EXPECT_FALSE(page.empty()) << id;
        EXPECT_TRUE(Lands(page));
    }
    EXPECT_EQ(HelpPageForHelpId(1), "");
    EXPECT_EQ(HelpPageForTemplate(130), "");
}

TEST(HelpBook, EveryPageIsInTheContentsAndEveryLinkLands)
{
    const std::string project = Read("quillex.hhp");
    const std::string contents = Read("contents.hhc");
    std::set<std::string> pages;
    for (const char* page : HelpBookPages()) {
        pages.insert(page);
        EXPECT_TRUE(fs::exists(kBook / page)) << page;
        EXPECT_NE(project.find(std::string(page) + "\n"), std::string::npos) << page;
        EXPECT_NE(contents.find("value=\"" + std::string(page) + "\""), std::string::npos) << page;
    }
    // Every page of the folder is one the book knows.
    for (const auto& entry : fs::directory_iterator(kBook))
        if (entry.path().extension() == ".html")
            EXPECT_TRUE(pages.count(entry.path().filename().string())) << entry.path();

    const std::regex local(R"re(name="Local" value="([^"]+)")re");
    const std::regex href(R"re(href="([^"]+)")re");
    for (const char* file : {"contents.hhc", "index.hhk"}) {
        const std::string text = Read(file);
        for (std::sregex_iterator it(text.begin(), text.end(), local), end; it != end; ++it)
            EXPECT_TRUE(Lands((*it)[1])) << file;
    }
    for (const std::string& page : pages) {
        const std::string text = Read(page);
        for (std::sregex_iterator it(text.begin(), text.end(), href), end; it != end; ++it)
            EXPECT_TRUE(Lands((*it)[1])) << page;
    }
}

} // namespace
} // namespace qx
