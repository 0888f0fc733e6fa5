/*
 * Answers a comparison with a year from the keys of the date index, without reading records. Less
 * and LessOrEqual walk the start tree upwards; the other branch walks the end tree down from its
 * last key and then over its front keys. Both gather record sets in two unions, and a record in
 * both ends up in `sure` alone.
 */
#include "app/search/date_year_answer.h"

#include "database/index/date_index.h"
#include "database/index/date_walk.h"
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

SearchAnswer DateYearAnswer(DateIndex& dates, SearchCompare op, uint16_t year)
{
    SearchAnswer answer;
    StoredSetUnion sure, maybe;
    const auto holds = [&](uint32_t keyYear) {
        // The two tests give the sign of the comparison: 1999 against 2000 is 0 - 1 = -1.
        return OrderHolds(op, static_cast<int>(keyYear > year) - static_cast<int>(keyYear < year));
    };
    if (op == SearchCompare::Less || op == SearchCompare::LessOrEqual) {
        // B.C. keys come first, each year in turn; then the A.D. years ascending.
        NumberKeyTree& tree = dates.StartTree();
        BTreeCursor cursor(&tree);
        for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext()) {
            const uint32_t key = cursor.GetNumberKey();
            // A failing A.D. key ends the walk, as later years are larger still. A failing B.C.
            // key is passed over, because keys after it can hold.
            if (holds(KeyYear(key)))
                sure.AddAt(tree, cursor);
            else if (key & kAnnoDomini)
                break;
        }
    } else {
        NumberKeyTree& tree = dates.EndTree();
        BTreeCursor cursor(&tree);
        for (bool on = cursor.MoveLast(); on; on = cursor.MovePrev()) {
            const uint32_t key = cursor.GetNumberKey();
            if (!(key & kAnnoDomini) || !holds(KeyYear(key)))
                break;
            sure.AddAt(tree, cursor);
        }
        // The cursor starts again at the low end. A front key with year 0 is left undecided and
        // its records go to `maybe`.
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
    answer.sure = sure.Take();
    answer.maybe = maybe.Take();
    answer.maybe.ToggleMembers(answer.maybe.Intersection(answer.sure));
    return answer;
}

} // namespace qx
