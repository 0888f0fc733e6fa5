#include "database/search/date_year_answer.h"

#include <functional>

#include "database/index/date_index.h"
#include "database/index/date_walk.h"
#include "database/index/stored_set_range.h"
#include "database/index/stored_set_union.h"
#include "database/storage/btree_cursor.h"
#include "database/storage/number_key_tree.h"

namespace qx {
namespace {

constexpr uint32_t kAnnoDomini = 0x80000000u;

uint32_t KeyYear(uint32_t key)
{
    return (key >> 16) & kLargestDateKeyYear;
}

} // namespace

SearchAnswer DateYearAnswer(DateIndex& dates, SearchCompare op, uint16_t year, size_t workerLeaves)
{
    SearchAnswer answer;
    StoredSetUnion unions[2]; // sure, maybe
    StoredSetUnion &sure = unions[0], &maybe = unions[1];
    const auto holds = [&](uint32_t keyYear) {
        return OrderHolds(op, static_cast<int>(keyYear > year) - static_cast<int>(keyYear < year));
    };
    // Each walk below may be read from leaf copies instead: its keys as a range, each key's set
    // going where the walk takes it. A.D. keys rise with their years, and `holds` changes once
    // along them, so a walk that stops at the first A.D. key that fails (or, from the end, at
    // the first that fails) takes the A.D. keys on one side of the first year that fails.
    const auto readRange = [&](NumberKeyTree& tree, uint32_t first, uint64_t end,
                               std::function<int(uint32_t key)> into) {
        StoredSetRange range;
        range.first = NumberKeyTree::MainKey(first);
        if (end <= UINT32_MAX)
            range.end = NumberKeyTree::MainKey(static_cast<uint32_t>(end));
        range.into = [&into](ItemBytes key) { return into(LoadNumberKey(key)); };
        return UniteRangeFromLeafCopies(tree, range, workerLeaves, unions);
    };
    if (op == SearchCompare::Less || op == SearchCompare::LessOrEqual) {
        // B.C. keys come first, each year in turn; then the A.D. years ascending.
        NumberKeyTree& tree = dates.StartTree();
        const uint32_t failing = op == SearchCompare::Less ? year : year + 1u;
        const uint64_t end =
            failing <= kLargestDateKeyYear ? kAnnoDomini | failing << 16 : uint64_t{UINT32_MAX} + 1;
        if (!readRange(tree, 0, end, [&](uint32_t key) { return holds(KeyYear(key)) ? 0 : -1; })) {
            BTreeCursor cursor(&tree);
            for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext()) {
                const uint32_t key = cursor.GetNumberKey();
                if (holds(KeyYear(key)))
                    sure.AddAt(tree, cursor);
                else if (key & kAnnoDomini)
                    break;
            }
        }
    } else {
        NumberKeyTree& tree = dates.EndTree();
        const uint32_t holding = op == SearchCompare::Greater ? year + 1u : year;
        if (holding <= kLargestDateKeyYear &&
            !readRange(tree, kAnnoDomini | holding << 16, uint64_t{UINT32_MAX} + 1,
                       [](uint32_t) { return 0; })) {
            BTreeCursor cursor(&tree);
            for (bool on = cursor.MoveLast(); on; on = cursor.MovePrev()) {
                const uint32_t key = cursor.GetNumberKey();
                if (!(key & kAnnoDomini) || !holds(KeyYear(key)))
                    break;
                sure.AddAt(tree, cursor);
            }
        }
        if (!readRange(tree, 0, kDateFrontKeyLimit, [&](uint32_t key) {
                return KeyYear(key) == 0 ? 1 : holds(KeyYear(key)) ? 0 : -1;
            })) {
            BTreeCursor cursor(&tree);
            for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext()) {
                const uint32_t key = cursor.GetNumberKey();
                if (key >= kDateFrontKeyLimit)
                    break;
                if (KeyYear(key) == 0)
                    maybe.AddAt(tree, cursor);
                else if (holds(KeyYear(key)))
                    sure.AddAt(tree, cursor);
            }
        }
    }
    answer.sure = sure.Take();
    answer.maybe = maybe.Take();
    answer.maybe.ToggleMembers(answer.maybe.Intersection(answer.sure));
    return answer;
}

} // namespace qx
