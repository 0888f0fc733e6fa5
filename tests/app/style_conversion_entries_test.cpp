// The program's conversion entries for style files, through the dispatch: ".qnc" files read
// by the earlier style reader, ".os" files converted by Convert File.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "app/convert/conversion_entries.h"
#include "app/convert/file_conversions.h"
#include "app/doc_templates.h"
#include "database/fields/workform_list.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "styles/output_style_doc.h"
#include "styles/sibling/vk_output_style_doc.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Plays the user in the conversion's dialogs: it says yes to the question, hands back the name and
// workform the test has set, and notes the message ids and missing workform names for later
// checks.
class StyleEntriesUi : public ConversionUi {
public:
    bool AskToConvert(const fs::path&, unsigned messageId) override
    {
        asked.push_back(messageId);
        return true;
    }
    std::optional<fs::path> ChooseNewFile(const fs::path&, unsigned, CDocTemplate*, bool) override
    {
        return name;
    }
    std::optional<std::string> ChooseWorkform(const std::string& missing) override
    {
        missingNames.push_back(missing);
        return workform;
    }

    // Left unset, either optional stands for Cancel in its dialog.
    std::optional<fs::path> name;
    std::optional<std::string> workform;
    std::vector<unsigned> asked;
    std::vector<std::string> missingNames;
};

class StyleConversionEntriesTest : public ::testing::Test {
protected:
    StyleConversionEntriesTest()
    {
        SetFrameFactory(&frames);
        SetDocViewHost(&host);
        RegisterDocTemplates(app.GetDocManager());
        app.SetConversions(&conversions);
    }
    ~StyleConversionEntriesTest() override
    {
        // The documents close first, while the host and the frame factory are still installed. The
        // pointers are then taken back because they lead to members that die right after this
        // body.
        app.GetDocManager().CloseAllDocuments(true);
        app.SetConversions(nullptr);
        SetDocViewHost(nullptr);
        SetFrameFactory(nullptr);
    }

    test::ScopedConfigDir config;
    test::TempDir dir;
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    HeadlessFrameFactory frames;
    CQuillexApp app;
    StyleEntriesUi ui;
    // Built from app and ui, so it has to stay declared after both.
    ProgramFileConversions conversions{app, ui};
};

TEST_F(StyleConversionEntriesTest, EarlierStyleFilesAreReadIntoTheNewStyle)
{
    const fs::path source = dir.File("apa.qnc");
    // Binary mode keeps the CR LF pairs exactly as written on every platform.
    std::ofstream(source, std::ios::binary) << "$IF @A @Unknown\r\n(@4@)\r\n";
    ui.name = dir.File("apa.qos");
    ui.workform = "B";

    auto* style = dynamic_cast<COutputStyleDoc*>(
        *conversions.Convert(FileConversions::Step::PunctuationFile, source));
    ASSERT_TRUE(style);
    // Only the name that could not be matched is asked about. The answer "B" takes its place, so
    // the single entry of the file is expected under both type 0 and type 1.
    EXPECT_EQ(ui.missingNames, std::vector<std::string>{"Unknown"});
    for (ReferenceType type : {0, 1}) {
        BibliographyEntryFormat format;
        ASSERT_TRUE(style->HasEntryFormat(type));
        style->LoadEntryFormat(type, format);
        // The field written as @4@ becomes the byte 1 followed by the byte 4, inside angle
        // brackets.
        EXPECT_EQ(format.templateText.GetText(), "|(<\x01\x04>)");
    }

    // Cancel in the workform choice gives the conversion up: nothing opens.
    ui.workform.reset();
    ui.name = dir.File("given-up.qos");
    EXPECT_EQ(*conversions.Convert(FileConversions::Step::PunctuationFile, source), nullptr);
}

TEST_F(StyleConversionEntriesTest, SiblingStylesConvertThroughConvertFile)
{
    const fs::path source = dir.File("harvard.os");
    {
        CVKOutputStyleDoc sibling;
        // The document lives on the stack, so it must not delete itself.
        sibling.m_bAutoDelete = false;
        sibling.OnNewDocument();
        VKEntryFormat format;
        format.templateText = "eight";
        sibling.StoreTypeFormat(8, format);
        sibling.OnSaveDocument(source);
    }
    ui.name = dir.File("harvard.qos");
    // Besides the question that goes through StyleEntriesUi, the conversion asks one through the
    // prompt, which takes this Yes.
    prompt.Answer({IDYES});

    auto* style = dynamic_cast<COutputStyleDoc*>(app.ConvertFile(source));
    ASSERT_TRUE(style);
    EXPECT_EQ(ui.asked, std::vector<unsigned>{17002});
    BibliographyEntryFormat format;
    // Type 8 of the sibling style arrives as type 15 in the converted one.
    style->LoadEntryFormat(15, format);
    EXPECT_EQ(format.templateText.GetText(), "eight");
}

} // namespace
} // namespace qx
