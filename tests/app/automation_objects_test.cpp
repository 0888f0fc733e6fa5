// The automation objects without the bus: the workform server's answers, errors and golden
// workform images, and the application object handing out import interfaces.
#include <gtest/gtest.h>

#include "app/automation/automation_application.h"
#include "app/automation/workform_server.h"
#include "app/shell_registration.h"
#include "database/fields/workform_list.h"
#include "exchange/import/application_services.h"
#include "exchange/import/automation_errors.h"
#include "exchange/import/import_interface.h"

namespace qx {
namespace {

// The tests call the automation objects directly, over services that hold a workform list in
// memory. The server reads that list, so a test can change it and see the next answer change.
// OpenDatabase notes the path and returns null, which lets the application object be tested for a
// database that does not open. Workform images are compared byte by byte with hand-built ones,
// because their layout is what clients receive.
struct ListServices : ApplicationServices {
    DBDocument* OpenDatabase(const std::filesystem::path& path) override
    {
        opened.push_back(path);
        return nullptr;
    }
    bool DiscardDuplicatesAllowed() override { return false; }
    const WorkformList& GetWorkforms() override { return list; }
    WorkformList list{3};
    std::vector<std::filesystem::path> opened;
};

std::unique_ptr<WorkformDefinition> Form(const char* name, int16_t id,
                                         std::initializer_list<std::pair<int, const char*>> used)
{
    FieldSet fields;
    WorkformLabels labels;
    // Field numbers start at 1 but the labels array at 0, so the label of field 4 goes to index 3.
    // A field counts as used through the set, not through its label.
    for (const auto& [n, label] : used) {
        fields.Set(n);
        labels[static_cast<size_t>(n - 1)] = label;
    }
    return std::make_unique<WorkformDefinition>(name, id, fields, labels, std::string());
}

struct WorkformServerTest : ::testing::Test {
    WorkformServerTest()
    {
        // Ids and positions differ on purpose: Book is id 3 at position 0, Journal Article id 0 at
        // position 1. A call that mixed the two up would give the wrong title.
        services.list.Add(Form("Book", 3, {{1, "Author"}, {4, "Title"}}));
        services.list.Add(Form("Journal Article", 0, {{1, "Author"}, {10, "Journal"}}));
    }
    ListServices services;
    // Declared after services, because members are built in order and the server is made from it.
    IWorkformServerDispatch server{services};
};

TEST_F(WorkformServerTest, AnswersByIdAndByPosition)
{
    EXPECT_EQ(server.GetWorkformCount(), 2);
    EXPECT_TRUE(server.WorkformExists(3));
    EXPECT_TRUE(server.WorkformExists(0));
    // "<Default>" answers every unknown id but is not a workform of the list.
    for (int16_t unknown : {int16_t{-1}, int16_t{7}, int16_t{-32768}}) {
        EXPECT_FALSE(server.WorkformExists(unknown));
        EXPECT_EQ(server.GetWorkformTitle(unknown), "<Default>");
        EXPECT_EQ(server.GetWorkformFieldName(unknown, 4), "Title, Analytic");
    }
    EXPECT_EQ(server.GetWorkformTitle(0), "Journal Article");
    EXPECT_EQ(server.GetWorkformFieldName(3, 4), "Title");
    // Field 2 exists but Book does not use it, which gives dashes; only a number outside the field
    // range is an error.
    EXPECT_EQ(server.GetWorkformFieldName(3, 2), "---");
    EXPECT_TRUE(server.FieldInWorkform(3, 1));
    EXPECT_FALSE(server.FieldInWorkform(3, 10));
    EXPECT_EQ(server.GetNthWorkformID(1), 0);
    EXPECT_EQ(server.GetNthWorkformTitle(0), "Book");
    EXPECT_EQ(server.GetNthWorkformFieldName(1, 10), "Journal");

    // Read at every call: a workform added later is seen.
    services.list.Add(Form("Thesis", 40, {{1, "Author"}}));
    EXPECT_EQ(server.GetWorkformCount(), 3);
    EXPECT_EQ(server.GetNthWorkformTitle(2), "Thesis");
}

TEST_F(WorkformServerTest, PositionsAndFieldsOutOfRangeAreInvalidArguments)
{
    // With two workforms the valid positions are 0 and 1, and fields run from 1 to 45. Where a
    // call takes two arguments only one is wrong, so each check is reached by itself.
    const std::vector<std::function<void()>> calls = {
        [&] { server.GetNthWorkformID(2); },
        [&] { server.GetNthWorkformID(-1); },
        [&] { server.GetNthWorkformTitle(5); },
        [&] { server.GetNthWorkform(2); },
        [&] { server.GetNthWorkformFieldName(0, 0); },
        [&] { server.GetNthWorkformFieldName(9, 1); },
        [&] { server.GetWorkformFieldName(3, 46); },
        [&] { server.FieldInWorkform(3, -4); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            calls[i]();
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << "answered";
        } catch (const InvalidArgumentError& e) {
            EXPECT_TRUE(IsInvalidArgument(e));
            EXPECT_FALSE(e.GetErrorMessage().empty());
        }
    }
    try {
        server.GetNthWorkformID(2);
    } catch (const InvalidArgumentError& e) {
        // The message repeats the position as it was passed, counted from 0.
        EXPECT_EQ(e.GetErrorMessage(), "There is no workform at position 2.");
    }
}

TEST_F(WorkformServerTest, WorkformImagesAreTheDefinitionArchive)
{
    // id 3, name "Book" with its NUL, then the labels block: "---" for the 43 unused fields.
    std::vector<uint8_t> expected = {3, 0, 5, 0, 'B', 'o', 'o', 'k', 0};
    std::string labels;
    const auto add = [&labels](std::string_view label) {
        labels.append(label);
        labels.push_back('\0');
    };
    for (const char* label : {"Author", "---", "---", "Title"})
        add(label);
    for (int n = 5; n <= 45; ++n)
        add("---");
    // The block's length comes before it, again low byte first. Author takes 7 bytes with its NUL,
    // Title 6 and the 43 dashes 4 each: 185 in all, so the bytes are 185 and 0.
    expected.push_back(static_cast<uint8_t>(labels.size()));
    expected.push_back(static_cast<uint8_t>(labels.size() >> 8));
    expected.insert(expected.end(), labels.begin(), labels.end());

    const VariantBlob image = server.GetWorkform(3);
    EXPECT_EQ(image.type, kVariantByteArray);
    EXPECT_EQ(image.bytes, expected);
    EXPECT_EQ(server.GetNthWorkform(0), image);

    // The default definition: id -1, every field under its built-in name.
    const VariantBlob fallback = server.GetDefaultWorkform();
    EXPECT_EQ(server.GetWorkform(99), fallback);
    // Guards the range below, which would otherwise run past the end of a shorter image. Fourteen
    // is two bytes of id, two of length and the ten of <Default> with its NUL.
    ASSERT_GE(fallback.bytes.size(), 14u);
    EXPECT_EQ(
        std::vector<uint8_t>(fallback.bytes.begin(), fallback.bytes.begin() + 14),
        (std::vector<uint8_t>{0xFF, 0xFF, 10, 0, '<', 'D', 'e', 'f', 'a', 'u', 'l', 't', '>', 0}));
    WorkformDefinition loaded;
    // Reading the image back shows that it can be loaded as well as compared.
    VariantToObject(fallback, loaded);
    EXPECT_STREQ(loaded.GetFieldLabel(4), "Title, Analytic");
}

TEST(AutomationApplicationTest, ImportInterfaceOnlyWhenTheDatabaseOpens)
{
    ListServices services;
    IApplication application(services);
    EXPECT_EQ(application.GetImportInterface("/no/such/folder/refs.qdt"), nullptr);
    EXPECT_EQ(services.opened, std::vector<std::filesystem::path>{"/no/such/folder/refs.qdt"});
    // The workform server needs no database, so it is there even after the failed open.
    EXPECT_NE(application.GetWorkformServer(), nullptr);
}

TEST(AutomationApplicationTest, TheBusStartsTheProgramHidden)
{
    // The path is quoted because of its space. Inside the quotes the quote mark and the dollar
    // sign get a backslash, while the percent sign stays as it is.
    EXPECT_EQ(DBusServiceText("/opt/quillex 5%/q\"x$"),
              "[D-BUS Service]\nName=Quillex5.Server\nExec=\"/opt/quillex 5%/q\\\"x\\$\" "
              "--automation\n");
}

} // namespace
} // namespace qx
