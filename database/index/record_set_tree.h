// Record sets kept under texts in a TextKeyTree or under numbers in a NumberKeyTree: the shared
// steps of the indexes, and the lookups that searches run over them.
//
// Every operation keeps the indexes' invariant: a key is present exactly when its set has a
// member. A missing key is never an error: it reads as an empty unnamed set and a removal from
// it does nothing. Page errors and database damage of the tree propagate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/record_set.h"

namespace qx {

class CStyledString;
class NumberKeyTree;
class TextKeyTree;

// The set stored under text, else an empty unnamed set.
RecordSet ReadRecordSet(TextKeyTree& tree, const std::string& text);

// Adds n to the set under text. Nothing changes when n is already a member or negative;
// otherwise a non-null, non-empty name replaces the set's name, and the set is stored.
void AddToRecordSet(TextKeyTree& tree, const std::string& text, int32_t n,
                    const CStyledString* name = nullptr);
// Removes n from the set under text: the set is stored back, or its key removed when it is
// empty. The name is kept.
void RemoveFromRecordSet(TextKeyTree& tree, const std::string& text, int32_t n);
// The same under a number key (the set written back with ReplaceObject).
void AddToRecordSet(NumberKeyTree& tree, uint32_t key, int32_t n);
void RemoveFromRecordSet(NumberKeyTree& tree, uint32_t key, int32_t n);

// Stores set under key as it stands, or removes the key when the set is empty.
void StoreRecordSet(TextKeyTree& tree, const std::string& text, RecordSet& set);
void StoreRecordSet(NumberKeyTree& tree, uint32_t key, RecordSet& set);

// Lookups; each replaces result's members and name.
// The set under text; an empty unnamed set when text is not a key (workform "=").
void LookupRecordSet(TextKeyTree& tree, const std::string& text, RecordSet& result);
// The union of the sets of every key that sorts before text (workform "<").
void RecordSetsBefore(TextKeyTree& tree, const std::string& text, RecordSet& result);
// The union of the sets of every key that sorts after text (workform ">"); text itself is left
// out when it is a key.
void RecordSetsAfter(TextKeyTree& tree, const std::string& text, RecordSet& result);
// The union of the sets of every key that begins with prefix. Keys that lie in `workerLeaves`
// leaves or more are read on worker threads from copies of the leaves (stored_set_range.h),
// with the same answer.
void RecordSetsWithPrefix(TextKeyTree& tree, const std::string& prefix, RecordSet& result,
                          size_t workerLeaves = SIZE_MAX);

} // namespace qx
