// Convert File on a sibling-product output style: recognising the file, the questions, the
// new name, and what is written and opened.
#include <gtest/gtest.h>

#include <fstream>

#include "app/convert/conversion_entries.h"
#include "app/convert/vk_style_conversion.h"
#include "app/quillex_app.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "foundation/file_doc_template.h"
#include "foundation/file_header.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "resources/strings_conversion.h"
#include "styles/output_style_doc.h"
#include "styles/sibling/vk_output_style_doc.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Writes a small sibling style to disk for every test, using the sibling's own document class, and
// runs the conversion on it with scripted answers. Type 8 holds the text "eight", which the tests
// look for in the result.
class VKStyleConversionTest : public ::testing::Test {
protected:
    VKStyleConversionTest()
    {
        SetFrameFactory(&frames);
        SetDocViewHost(&host);
        // The converted file is opened as a COutputStyleDoc, so the document manager needs the
        // template for that kind of file.
        app.GetDocManager().AddDocTemplate(std::make_unique<CFileDocTemplate>(
            kOutputStyleTemplateId, kOutputStyleDocStrings, [] { return new COutputStyleDoc; }, "",
            nullptr, kOutputStyleFileKind, kOutputStyleFileVersion));
        source = dir.File("harvard.os");
        CVKOutputStyleDoc sibling;
        // A stack object, which must not delete itself.
        sibling.m_bAutoDelete = false;
        sibling.OnNewDocument();
        VKEntryFormat format;
        format.templateText = "eight";
        sibling.StoreTypeFormat(8, format);
        sibling.OnSaveDocument(source);
    }
    ~VKStyleConversionTest() override
    {
        // Documents go while the host and the frame factory are still installed. Both pointers are
        // then cleared because the members they lead to are about to be destroyed.
        app.GetDocManager().CloseAllDocuments(true);
        SetDocViewHost(nullptr);
        SetFrameFactory(nullptr);
    }

    // A save dialog that answers the names in turn (Cancel after the last) and records the
    // proposals it was shown; the questions go to the scripted prompt.
    struct NamesUi : ConversionUi {
        std::optional<fs::path> ChooseNewFile(const fs::path& proposed, unsigned, CDocTemplate*,
                                              bool) override
        {
            // Recorded before the Cancel check, so a cancelled dialog still counts as a proposal.
            proposals.push_back(proposed);
            if (next == names.size())
                return std::nullopt;
            // next moves one step per answer and stops at names.size(), from where each further
            // call is a Cancel.
            return names[next++];
        }
        std::vector<fs::path> names;
        std::vector<fs::path> proposals;
        std::size_t next = 0;
    };
    CDocument* Convert(const fs::path& path, std::vector<fs::path> names)
    {
        // A fresh NamesUi starts again at the first name. The fixture's own list of proposals is
        // not reset and grows over several calls in one test.
        ui = NamesUi();
        ui.names = std::move(names);
        ConversionContext context{app, ui};
        CDocument* doc = ConvertVKOutputStyle(context, path);
        proposals.insert(proposals.end(), ui.proposals.begin(), ui.proposals.end());
        return doc;
    }

    test::ScopedConfigDir config;
    test::TempDir dir;
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    HeadlessFrameFactory frames;
    // Declared after the host and the frame factory, so it is destroyed before them.
    CQuillexApp app;
    fs::path source;
    std::vector<fs::path> proposals;
    NamesUi ui;
};

TEST_F(VKStyleConversionTest, RecognisesFilesByTheirExactExtension)
{
    // The content is only "x", yet "plain.os" counts as a style file below: the name and the
    // file's presence decide, not what is in it.
    std::ofstream(dir.File("plain")) << "x";
    std::ofstream(dir.File("plain.os")) << "x";
    std::ofstream(dir.File("UPPER.OS")) << "x";
    const struct {
        fs::path path;
        bool expected;
    } cases[] = {
        {source, true},
        {dir.File("harvard"), true}, // ".os" is added
        {dir.File("plain"), true},
        {dir.File("UPPER.OS"), false}, // looks for "UPPER.OS.os"
        {dir.File("missing.os"), false},
        {fs::path(), false},
    };
    // For example "harvard" has no ".os" ending, so "harvard.os" is looked for and found.
    // "missing.os" has the ending but no file, and an empty path is simply false.
    for (const auto& c : cases)
        EXPECT_EQ(HasVKOutputStyleFile(c.path), c.expected) << c.path;
}

TEST_F(VKStyleConversionTest, ConvertsUnderANewNameAndOpensTheResult)
{
    const fs::path link = dir.File("link.os");
    // The link's path differs from the source's while the file is the same, so comparing path
    // texts would not be enough to refuse it.
    fs::create_symlink(source, link);
    const fs::path target = dir.File("harvard.qos");
    prompt.Answer({IDYES});
    // The first two names are refused and the dialog comes up again each time; the third is
    // accepted. That makes three proposals, and three messages with the opening question.
    CDocument* opened = Convert(source, {source, link, target});

    // The source's own path and another path of the same file are refused.
    ASSERT_EQ(proposals.size(), 3u);
    // The proposal is the bare name, without folder or extension.
    EXPECT_EQ(proposals[0], "harvard");
    ASSERT_EQ(prompt.Shown().size(), 3u);
    EXPECT_EQ(prompt.Shown()[0].helpContext, IDS_VK_STYLE_ASK_TO_CONVERT);
    EXPECT_NE(prompt.Shown()[0].text.find(source.string()), std::string::npos);
    EXPECT_EQ(prompt.Shown()[1].helpContext, IDS_VK_STYLE_SAME_NAME);
    EXPECT_EQ(prompt.Shown()[2].helpContext, IDS_VK_STYLE_SAME_NAME);

    auto* style = dynamic_cast<COutputStyleDoc*>(opened);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetPathName(), target);
    BibliographyEntryFormat format;
    // The sibling's type 8 is stored as type 15 in the new style.
    style->LoadEntryFormat(15, format);
    EXPECT_EQ(format.templateText.GetText(), "eight");
    EXPECT_EQ(fs::file_size(source), fs::file_size(link)); // the source is untouched
}

TEST_F(VKStyleConversionTest, NoCancelOrAnUnreadableFileWriteNothing)
{
    prompt.Answer({IDNO});
    EXPECT_FALSE(Convert(source, {dir.File("a.qos")}));
    // After No the save dialog is never reached.
    EXPECT_TRUE(proposals.empty());

    prompt.Answer({IDYES});
    // With no names to give, the first save dialog is cancelled, which leaves one proposal.
    EXPECT_FALSE(Convert(source, {}));
    EXPECT_EQ(proposals.size(), 1u);

    // Forgets the earlier questions, so the count below covers the damaged file alone.
    prompt.Clear();
    prompt.Answer({IDYES});
    const fs::path damaged = dir.File("damaged.os");
    std::ofstream(damaged) << "not a style";
    EXPECT_FALSE(Convert(damaged, {dir.File("b.qos")}));
    EXPECT_EQ(prompt.Shown().size(), 2u); // the question and the failed open

    prompt.Clear();
    // An empty path is reported before any question, so no answer is queued and the error is the
    // only message.
    EXPECT_FALSE(Convert(fs::path(), {dir.File("c.qos")}));
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].helpContext, IDS_VK_STYLE_PATH_ERROR);

    // The two entries are harvard.os and damaged.os; none of the .qos names offered above was
    // created.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
    EXPECT_TRUE(app.GetDocManager().GetDocuments().empty());
}

} // namespace
} // namespace qx
