// The choices of record-list output: which records a bibliography prints and which Show item
// names the printed set.
#include "output/bibliography/record_list_output.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

RecordSet Set(std::initializer_list<int32_t> members, const std::string& name = {})
{
    RecordSet set(name);
    for (int32_t n : members)
        set.Add(n);
    return set;
}

TEST(RecordListOutput, OutputRecordSetPrefersSeveralHighlightedThenMarkedThenTheList)
{
    struct Case {
        RecordSet highlighted, marked;
        int displayed;
        const char* expected;
    } cases[] = {
        {Set({1, 2}), Set({3}), 1, "highlighted"},
        {Set({1}), Set({3}), 1, "marked"},
        {Set({1}), Set({3}), 0, "list"},
        {Set({}), Set({}), 1, "list"},
    };
    for (const Case& c : cases) {
        RecordListSource source;
        source.listRecords = Set({1, 2, 3, 4});
        source.highlighted = c.highlighted;
        const RecordSet& chosen = GetOutputRecordSet(source, c.marked, c.displayed);
        const std::string which = &chosen == &source.highlighted ? "highlighted"
                                  : &chosen == &c.marked         ? "marked"
                                                                 : "list";
        EXPECT_EQ(which, c.expected);
    }
}

TEST(RecordListOutput, ShowItemOfThePrintedSet)
{
    const std::vector<std::string> items = ShowItemTexts({"BIOLOGY", "Bio", "Chemistry"});
    const RecordSet list = Set({1, 2, 3}), marked = Set({2}), highlighted = Set({1, 3});
    struct Case {
        RecordSet printed;
        int expected;
    } cases[] = {
        {Set({1}, "bio"), 4},                    // exact name first, whatever the case
        {Set({1}, "biol"), 3},                   // else the first that begins with it
        {Set({1}, "Chem"), 5}, {Set({1, 3}), 2}, // several highlighted records
        {Set({1, 2, 3}), 0},   {Set({2}), 1},
        {Set({9}), 7}, // nothing matches: the selection stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseShowItem(c.printed, items, list, marked, highlighted, 7), c.expected)
            << c.printed.GetName().GetText();
    EXPECT_EQ(ValidZoomState(9), 2);
    EXPECT_EQ(ValidZoomState(0), 0);
}

} // namespace
} // namespace qx
