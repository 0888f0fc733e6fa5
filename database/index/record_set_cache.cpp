#include "database/index/record_set_cache.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

// How the cache keeps adding cheap.
//
// Adding a record touches a set per key, and the common keys (a workform, a frequent author or
// word) have sets that span every chunk of the database; reading, changing and storing the whole
// set for each record made adding quadratic, hence the write-back.
//
// A key first touched since the last write is not read at once: its changes are kept as a
// short list of operations and replayed on the stored set when it is written (in key order,
// next to the write) or read. Sparse sets of high record numbers (an author's few records)
// decode to many chunks, so holding them decoded filled the cache every few hundred records
// and re-read every set after each write. A list that grows past kMaxDeltaOps is looked at
// again (then each time it doubles): adds spread thinly stay a list; adds over few chunks under
// one name (a frequent word or prefix) are held as the chunks of the numbers added, and only
// merged into the stored set when it is written or read, so that what the cache holds does not
// grow with the database. Removals alike (deleting many records) stay a list or are held as the
// chunks of the numbers removed, never read before the write: a frequent word's set spans the
// database, and holding every such set decoded filled the budget again and again. Anything
// else is replayed into a decoded set, which then changes in place.
//
// Entries sit in an open-addressed table (a look-up per key and record dominated adding) and
// hold their first change inline, their later changes linked in one shared pool and their
// names in another, so that an entry costs no allocation of its own. WritePending sorts the
// keys once. Most keys written are new: an operation list is written by inserting the set it
// builds from nothing, and only when the key's first chunk turns out to be stored is the stored
// set read and replaced. In a large import many keys come back pass after pass: once a pass
// found many of its keys stored, the next reads first and inserts only what it did not find.
// An entry also remembers when the tree is known to lack its key (the tree was empty when it
// was made, or a read found nothing), so that reads skip the tree.
//
// Records are added at rising numbers, so a stored set mostly gains members at or above its
// last chunk: its image then changes only in the count and chunk count near its start and from
// its last chunk on, while the empty chunks before a sparse set's members (most of its image)
// stay the same bytes. Such a set is written by rewriting its first item and the items from
// the one holding its last chunk, not by decoding and storing the whole set; for the larger
// sets the cache remembers where the last chunk starts, so the items between are not read
// either.

#include "database/index/record_set_tree.h"
#include "database/storage/btree_cursor.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/page_ref.h"
#include "database/storage/text_key_tree.h"
#include "foundation/styled_string.h"
#include "foundation/styled_string_archive.h"
#include "platform/archive.h"
#include "platform/file.h"

namespace qx {
namespace {

// A set's image: its name, then a u32 count and a u16 chunk count (record_set.h).
constexpr size_t kSetHeaderFields = 6;

// The tree keys a text by what comes before its first NUL; so does the cache.
bool HasNul(const std::string& key)
{
    return key.find('\0') != std::string::npos;
}
bool HasNul(uint32_t)
{
    return false;
}
std::string CutAtNul(const std::string& key)
{
    return key.substr(0, key.find('\0'));
}
uint32_t CutAtNul(uint32_t key)
{
    return key;
}

uint64_t Mix(uint64_t x)
{
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return x;
}

} // namespace

// Keys are short (prefixes of at most four bytes, names, titles): eight bytes a step, a tail
// read in at most two loads, one final mix.
uint32_t HashSetKey(const std::string& key)
{
    const char* p = key.data();
    size_t n = key.size();
    uint64_t h = 0x9E3779B97F4A7C15ull * (n + 1);
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0x9FB21C651E98DF25ull;
        h ^= h >> 29;
    }
    uint64_t tail = 0;
    if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        tail = static_cast<uint64_t>(a) << 32 | b;
    } else if (n > 0) {
        tail = static_cast<uint64_t>(static_cast<uint8_t>(p[0])) << 16 |
               static_cast<uint64_t>(static_cast<uint8_t>(p[n / 2])) << 8 |
               static_cast<uint8_t>(p[n - 1]);
    }
    return static_cast<uint32_t>(Mix(h ^ tail));
}

uint32_t HashSetKey(uint32_t key)
{
    return static_cast<uint32_t>(Mix(key + 0x9E3779B97F4A7C15ull));
}

// The old cap of 393,216 held chunks, in bytes: a large import writes its sets in few passes.
// Each pass inserts new keys between stored ones, which costs page reads and leaves leaves less
// full: at 8 MB, adding 100,000 records took 2.8 times as long and the key file grew by 23%.
const size_t kDefaultPendingSetBytes = size_t{48} << 20;

template <class Tree, class Key> void RecordSetCache<Tree, Key>::SetDeferred(bool deferred)
{
    if (!deferred)
        WritePending();
    m_deferred = deferred;
}

static_assert(HashSlots<uint32_t>::kNone == UINT32_MAX);

template <class Tree, class Key>
uint32_t RecordSetCache<Tree, Key>::Find(const Key& key, uint32_t hash) const
{
    return m_slots.Find(hash, [&](uint32_t index) {
        const Entry& entry = m_entries[index];
        if constexpr (kTextKeys)
            return entry.keyLength == key.size() &&
                   m_keyBytes.View(entry.key, entry.keyLength) == std::string_view(key);
        else
            return entry.key == key;
    });
}

template <class Tree, class Key>
uint32_t RecordSetCache<Tree, Key>::Insert(const Key& key, uint32_t hash)
{
    const uint32_t index = m_entries.size();
    Entry& entry = m_entries.push_back(Entry{});
    if constexpr (kTextKeys) {
        entry.key = m_keyBytes.Append(key);
        entry.keyLength = static_cast<uint32_t>(key.size());
        m_longestKey = std::max(m_longestKey, entry.keyLength);
    } else {
        entry.key = key;
    }
    m_slots.Insert(hash, index);
    return index;
}

template <class Tree, class Key>
uint32_t RecordSetCache<Tree, Key>::HashOf(const Entry& entry) const
{
    if constexpr (kTextKeys)
        return HashSetKey(KeyOf(entry));
    else
        return HashSetKey(entry.key);
}

template <class Tree, class Key> Key RecordSetCache<Tree, Key>::KeyOf(const Entry& entry) const
{
    Key key{};
    KeyInto(entry, key);
    return key;
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::KeyInto(const Entry& entry, Key& key) const
{
    if constexpr (kTextKeys)
        key.assign(m_keyBytes.View(entry.key, entry.keyLength));
    else
        key = entry.key;
}

template <class Tree, class Key>
template <class F>
void RecordSetCache<Tree, Key>::ForEachOp(const Entry& entry, F&& f) const
{
    if (entry.opCount == 0)
        return;
    for (const Op* op = &entry.first;; op = &m_ops[op->next]) {
        f(*op);
        if (op->next == kNone)
            return;
    }
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::ApplyOps(const Entry& entry, Decoded& decoded) const
{
    // Ops mostly rise: room for the chunks from the first to the last is made once, not grown
    // chunk by chunk.
    if (entry.opCount > 1 && decoded.set.HeldChunkCount() == 0) {
        const int64_t span = int64_t{m_ops[entry.last].n} / RecordSet::kChunkRecords -
                             entry.first.n / RecordSet::kChunkRecords + 1;
        if (span > 1)
            decoded.set.ReserveChunks(static_cast<size_t>(std::min<int64_t>(span, 256)));
    }
    // Names repeat from op to op: each is rebuilt once while it repeats.
    int32_t built = kNoName;
    const CStyledString* name = nullptr;
    const auto nameOf = [&](int32_t index) {
        if (index < 0)
            return static_cast<const CStyledString*>(nullptr);
        if (index != built) {
            name = &QueuedName(index);
            built = index;
        }
        return name;
    };
    ForEachOp(entry, [&](const Op& op) { Apply(decoded, op, nameOf(op.name)); });
    if (entry.decoded && entry.decoded->onlyAdded) {
        // Adds commute: in ascending order they leave the set and its name as in any order.
        const Decoded& added = *entry.decoded;
        const CStyledString* addedName = nameOf(added.addedName);
        for (int32_t n = added.set.NextMember(-1); n >= 0; n = added.set.NextMember(n))
            Apply(decoded, Op{n, added.addedName}, addedName);
    } else if (entry.decoded && entry.decoded->onlyRemoved) {
        // So do removals: the set loses the members removed, and its key once it is empty.
        const RecordSet& removed = entry.decoded->set;
        for (int32_t n = removed.NextMember(-1); n >= 0; n = removed.NextMember(n))
            Apply(decoded, Op{n, kRemoval}, nullptr);
    }
}

namespace {

// One plain run over the whole text, as CStyledString makes from plain text. The face is
// archived as all its bytes, so bytes after a NUL make a name styled.
bool IsPlainName(const CStyledString& name)
{
    static constexpr char kNoFace[FormatRun::kFaceSize] = {};
    const FormatRunArray& runs = name.GetRuns();
    if (runs.GetSize() != 1)
        return false;
    const FormatRun& run = runs[0];
    return run.length == name.GetLength() && run.styleBits == 0 && run.pointSize == 0 &&
           run.sourceSet == 0 && run.charSet == 0 &&
           std::memcmp(run.faceName, kNoFace, sizeof kNoFace) == 0;
}

} // namespace

template <class Tree, class Key>
int32_t RecordSetCache<Tree, Key>::QueueName(const CStyledString& name)
{
    const auto index = static_cast<int32_t>(m_names.size());
    if (IsPlainName(name)) {
        const std::string& text = name.GetText();
        m_names.push_back(Name{m_nameBytes.Append(text), static_cast<uint32_t>(text.size())});
    } else {
        m_names.push_back(Name{m_styledNames.size(), kStyledName});
        m_styledNames.push_back(name);
        m_heapBytes += name.GetText().size() +
                       static_cast<size_t>(name.GetRuns().GetSize()) * sizeof(FormatRun);
    }
    return index;
}

template <class Tree, class Key>
bool RecordSetCache<Tree, Key>::IsQueuedName(int32_t index, const CStyledString& name) const
{
    const Name& queued = m_names[static_cast<uint32_t>(index)];
    if (queued.length == kStyledName)
        return m_styledNames[queued.at] == name;
    return name.GetText().size() == queued.length &&
           m_nameBytes.View(queued.at, queued.length) == std::string_view(name.GetText()) &&
           IsPlainName(name);
}

template <class Tree, class Key>
const CStyledString& RecordSetCache<Tree, Key>::QueuedName(int32_t index) const
{
    const Name& queued = m_names[static_cast<uint32_t>(index)];
    if (queued.length == kStyledName)
        return m_styledNames[queued.at];
    // Rebuilt in buffers kept from name to name.
    m_nameScratch.Text().assign(m_nameBytes.View(queued.at, queued.length));
    FormatRunArray& runs = m_nameScratch.Runs();
    if (runs.GetSize() != 1) {
        runs.SetSize(0);
        runs.Add(FormatRun(0, 0, "", 0));
    }
    runs[0].length = static_cast<int32_t>(queued.length);
    return m_nameScratch;
}

template <class Tree, class Key>
typename RecordSetCache<Tree, Key>::OpSummary
RecordSetCache<Tree, Key>::Summarize(const Entry& entry) const
{
    OpSummary summary;
    bool first = true;
    ForEachOp(entry, [&](const Op& op) {
        summary.lowest = std::min(summary.lowest, op.n);
        summary.highest = std::max(summary.highest, op.n);
        if (op.name == kRemoval) {
            summary.onlyAdds = false;
            return;
        }
        summary.onlyRemovals = false;
        if (first)
            summary.name = op.name;
        else if (op.name != summary.name)
            summary.oneName = false;
        first = false;
    });
    return summary;
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Settle(const Key& key, Entry& entry)
{
    const OpSummary ops = Summarize(entry);
    // Removals alone are never decoded: deleting many records would read every set they touch
    // (a frequent word's spans the database) and hold it whole until the write.
    if ((!ops.onlyAdds || !ops.oneName) && !ops.onlyRemovals) {
        Decode(key, entry);
        return;
    }
    // Changes over a few chunks (a frequent word or prefix) take less room as the chunks they
    // touch; changes spread thinly (an author's records) as the list.
    const size_t span = static_cast<size_t>(ops.highest / RecordSet::kChunkRecords -
                                            ops.lowest / RecordSet::kChunkRecords) +
                        1;
    if (span * sizeof(RecordSet::Chunk) > entry.opCount * sizeof(Op))
        return;
    auto held = std::make_unique<Decoded>();
    held->onlyAdded = ops.onlyAdds;
    held->onlyRemoved = ops.onlyRemovals;
    held->addedName = ops.onlyAdds ? ops.name : kNoName;
    ForEachOp(entry, [&](const Op& op) { held->set.Add(op.n); });
    entry.opCount = 0;
    m_chunks += held->set.HeldChunkCount();
    m_heapBytes += sizeof(Decoded);
    entry.decoded = std::move(held);
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::ChangeHeld(const Key& key, Entry& entry, const Op& op,
                                           const CStyledString* name)
{
    RecordSet& set = entry.decoded->set;
    const size_t before = set.HeldChunkCount();
    const bool same =
        entry.decoded->onlyRemoved ? op.name == kRemoval : op.name == entry.decoded->addedName;
    if (same) {
        // Adding (removing) a number again changes nothing, whatever the stored set holds.
        set.Add(op.n);
    } else {
        Decode(key, entry);
        Apply(*entry.decoded, op, name);
    }
    m_chunks = m_chunks - std::min(m_chunks, before) + entry.decoded->set.HeldChunkCount();
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Apply(Decoded& decoded, const Op& op, const CStyledString* name)
{
    RecordSet& set = decoded.set;
    if (op.name != kRemoval) {
        if (set.Contains(op.n))
            return;
        if (name && !name->IsEmpty() && !(set.GetName() == *name))
            set.SetName(*name);
        set.Add(op.n);
        decoded.present = decoded.changed = true;
        return;
    }
    if (!decoded.present || (!set.Contains(op.n) && set.Count() > 0))
        return;
    set.Remove(op.n);
    decoded.changed = true;
    // An emptied set loses its key; one added again starts unnamed and without chunks.
    if (set.Count() == 0) {
        set = RecordSet();
        decoded.present = false;
    }
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Decode(const Key& key, Entry& entry)
{
    auto decoded = std::make_unique<Decoded>();
    decoded->present = !entry.absent && m_tree.ReadObject(decoded->set, key);
    entry.absent = !decoded->present;
    ApplyOps(entry, *decoded);
    // The queued changes stay in the pools (and counted) until the next write.
    entry.opCount = 0;
    if (entry.decoded)
        m_chunks -= std::min(m_chunks, entry.decoded->set.HeldChunkCount());
    else
        m_heapBytes += sizeof(Decoded);
    m_chunks += static_cast<size_t>(decoded->set.HeldChunkCount());
    entry.decoded = std::move(decoded);
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Change(const Key& key, uint32_t hash, uint32_t index, const Op& op,
                                       const CStyledString* name, bool absent)
{
    if (index == kNone) {
        index = Insert(key, hash);
        m_entries[index].absent = absent || m_tree.Header().itemCount == 0;
    }
    Entry& entry = m_entries[index];
    // A removal adds no chunk, so it adds no leading empty chunks to the bound either.
    if (op.name != kRemoval)
        m_highest = std::max(m_highest, op.n);
    if (IsDecoded(entry)) {
        const size_t before = static_cast<size_t>(entry.decoded->set.HeldChunkCount());
        Apply(*entry.decoded, op, name);
        m_chunks = m_chunks - std::min(m_chunks, before) +
                   static_cast<size_t>(entry.decoded->set.HeldChunkCount());
    } else {
        Op queued{op.n, op.name, kNone};
        if (name && !name->IsEmpty()) {
            // Names are queued only when they differ from the entry's last one.
            if (entry.lastName == kNoName || !IsQueuedName(entry.lastName, *name))
                entry.lastName = QueueName(*name);
            queued.name = entry.lastName;
        }
        if (entry.decoded) {
            ChangeHeld(key, entry, queued, name);
        } else {
            if (entry.opCount == 0) {
                entry.first = queued;
            } else {
                const uint32_t at = m_ops.size();
                m_ops.push_back(queued);
                (entry.last == kNone ? entry.first : m_ops[entry.last]).next = at;
                entry.last = at;
            }
            // Looked at past the limit, then each time the list doubles.
            const uint32_t count = ++entry.opCount;
            if (count > kMaxDeltaOps && (count == kMaxDeltaOps + 1 || (count & (count - 1)) == 0))
                Settle(key, entry);
        }
    }
    WriteWhenFull();
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Add(const Key& key, int32_t n, const CStyledString* name)
{
    if (HasNul(key))
        return Add(CutAtNul(key), n, name);
    if (!m_deferred) {
        ForgetTail(key);
        if constexpr (kTextKeys)
            AddToRecordSet(m_tree, key, n, name);
        else
            AddToRecordSet(m_tree, key, n); // number keys keep unnamed sets
        return;
    }
    if (n < 0)
        return;
    const uint32_t hash = HashSetKey(key);
    Change(key, hash, Find(key, hash), Op{n, kNoName}, kTextKeys ? name : nullptr);
}

template <class Tree, class Key> size_t RecordSetCache<Tree, Key>::PendingFileBound() const
{
    // A stored chunk takes at most its length byte and 128 bytes; an empty one 4 bytes.
    constexpr size_t kChunkImage = RecordSet::kChunkBytes + 1;
    constexpr size_t kSetFields = 64; // name runs, count and chunk count
    // An item's key, chunk fields and directory entry beyond its data; counted twice, as the
    // item may bring a separator of the same key up into a branch.
    constexpr size_t kItemFields = kChunkFieldsLength + 2;
    const size_t entries = m_entries.size();
    if (entries == 0)
        return 0;
    const size_t changes = m_ops.size() + m_chunks;
    const size_t runs = 4 * (static_cast<size_t>(m_highest) / RecordSet::kChunkRecords + 1);
    const size_t rest = kSetFields + kChunkImage;
    // A set's image in whole items and one more where it is cut; a change adds at most one.
    const size_t itemsPerSet = (runs + rest) / kMaxChunkData + 2;
    const size_t keys = kTextKeys ? m_keyBytes.Bytes() + entries * (1 + kItemFields)
                                  : entries * (sizeof(uint32_t) + kItemFields);
    const size_t longest = kTextKeys ? m_longestKey + 1 : sizeof(uint32_t);
    const size_t itemKeys = 2 * (keys * itemsPerSet + changes * (longest + kItemFields));
    const size_t other =
        entries * rest + changes * kChunkImage + m_nameBytes.Bytes() + m_heapBytes + itemKeys;
    // A half-full leaf holds 1016 bytes, and a slot 1280; a page needs a second slot only when
    // over 1118 of its bytes are other than marker runs (a literal costs at most nine bits).
    return entries * runs * 13 / 10 + other * 5 / 2;
}

template <class Tree, class Key> size_t RecordSetCache<Tree, Key>::PendingBytes() const
{
    // The pools at their capacity: that is what they take while they grow.
    return m_chunks * sizeof(RecordSet::Chunk) + m_heapBytes + m_entries.Bytes() + m_slots.Bytes() +
           m_keyBytes.Bytes() + m_ops.Bytes() + m_names.Bytes() + m_nameBytes.Bytes() +
           m_styledNames.Bytes();
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::JoinBudget(PendingSetBudget& budget)
{
    m_budget = &budget;
    m_budgetPlace = budget.Join(*this);
    budget.Report(m_budgetPlace, PendingBytes());
}

template <class Tree, class Key> void RecordSetCache<Tree, Key>::WriteWhenFull()
{
    if (!m_budget) {
        if (PendingBytes() > m_byteLimit)
            WritePending();
    } else if (m_budget->Report(m_budgetPlace, PendingBytes())) {
        m_budget->WriteLargest();
    }
}

template <class Tree, class Key> void RecordSetCache<Tree, Key>::Remove(const Key& key, int32_t n)
{
    if (HasNul(key))
        return Remove(CutAtNul(key), n);
    if (!m_deferred) {
        ForgetTail(key);
        RemoveFromRecordSet(m_tree, key, n);
        return;
    }
    const uint32_t hash = HashSetKey(key);
    Change(key, hash, Find(key, hash), Op{n, kRemoval}, nullptr);
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Replay(const Key& key, const Entry& entry, Decoded& replayed)
{
    replayed.present = !entry.absent && m_tree.ReadObject(replayed.set, key);
    ApplyOps(entry, replayed);
}

template <class Tree, class Key>
RecordSet RecordSetCache<Tree, Key>::Current(const Key& key, const Entry& entry)
{
    const Decoded* current = IsDecoded(entry) ? entry.decoded.get() : nullptr;
    Decoded replayed;
    if (!current) {
        Replay(key, entry, replayed);
        current = &replayed;
    }
    // A changed set that was emptied reads as a missing key does.
    if (current->changed && current->set.Count() == 0)
        return RecordSet();
    return current->set;
}

template <class Tree, class Key> bool RecordSetCache<Tree, Key>::HasKey(const Key& key)
{
    if (HasNul(key))
        return HasKey(CutAtNul(key));
    const uint32_t index = Find(key, HashSetKey(key));
    if (index == kNone) {
        if constexpr (kTextKeys) {
            BTreeCursor cursor(&m_tree);
            return cursor.SeekText(key);
        } else {
            RecordSet set;
            return m_tree.ReadObject(set, key);
        }
    }
    const Entry& entry = m_entries[index];
    if (IsDecoded(entry))
        return entry.decoded->present;
    Decoded replayed;
    Replay(key, entry, replayed);
    return replayed.present;
}

template <class Tree, class Key> RecordSet RecordSetCache<Tree, Key>::Read(const Key& key)
{
    if (HasNul(key))
        return Read(CutAtNul(key));
    if (const uint32_t index = Find(key, HashSetKey(key)); index != kNone)
        return Current(key, m_entries[index]);
    RecordSet set;
    m_tree.ReadObject(set, key);
    return set;
}

template <class Tree, class Key>
RecordSet RecordSetCache<Tree, Key>::AddAndRead(const Key& key, int32_t n, bool absent)
{
    if (HasNul(key))
        return AddAndRead(CutAtNul(key), n, absent);
    RecordSet set;
    const uint32_t hash = HashSetKey(key);
    uint32_t index = m_deferred ? Find(key, hash) : kNone;
    if (index != kNone) {
        // The stored set is read once here and kept, not read again when the entry is written.
        if (!IsDecoded(m_entries[index]))
            Decode(key, m_entries[index]);
        set = Current(key, m_entries[index]);
        absent = false;
    } else if (!absent) {
        absent = !m_tree.ReadObject(set, key);
    }
    if (n < 0 || set.Contains(n))
        return set;
    if (!m_deferred) {
        ForgetTail(key);
        set.Add(n);
        StoreRecordSet(m_tree, key, set);
        return set;
    }
    if (index == kNone && !absent) {
        // Held decoded from the set just read, which the write then replaces.
        index = Insert(key, hash);
        m_heapBytes += sizeof(Decoded);
        auto decoded = std::make_unique<Decoded>();
        decoded->set = set;
        decoded->present = true;
        m_chunks += static_cast<size_t>(decoded->set.HeldChunkCount());
        m_entries[index].decoded = std::move(decoded);
    }
    set.Add(n);
    Change(key, hash, index, Op{n, kNoName}, nullptr, absent);
    return set;
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::Store(const Key& key, uint32_t hash, Entry& entry)
{
    RecordSet& set = entry.decoded->set;
    // A key the tree lacks: nothing to remove, and the image goes in without replacing one.
    if (!entry.absent || set.Count() == 0 || !m_tree.AddChunksIfNew(set, Tree::MainKey(key)))
        StoreRecordSet(m_tree, key, set);
    RememberTail(key, hash, set);
}

template <class Tree, class Key>
bool RecordSetCache<Tree, Key>::InsertIfAbsent(const Key& key, uint32_t hash, Entry& entry)
{
    // The set the key gets when the tree lacks it.
    Decoded built;
    ApplyOps(entry, built);
    if (built.set.Count() == 0) {
        if (!entry.absent)
            return false; // written only when the stored set is known
    } else if (!m_tree.AddChunksIfNew(built.set, Tree::MainKey(key))) {
        // A chunk of the key is there (what was inserted is taken out again): read it.
        entry.absent = false;
        return false;
    }
    RememberTail(key, hash, built.set);
    return true;
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::RememberTail(const Key& key, uint32_t hash, const RecordSet& set)
{
    if (set.Count() == 0) {
        m_tails.Forget(key, hash);
        return;
    }
    const size_t length = m_tree.LastImageLength();
    // A short image is not remembered: its last chunk need not be packed again to say where.
    const size_t last =
        length < StoredSetTails<Key>::kMinImageBytes ? 0 : set.LastChunkImageLength();
    if (length > UINT32_MAX || last > length || set.GetChunkCount() > UINT16_MAX) {
        m_tails.Forget(key, hash);
        return;
    }
    m_tails.Remember(key, hash,
                     {static_cast<uint32_t>(length), static_cast<uint32_t>(length - last),
                      static_cast<uint32_t>(set.Count()),
                      static_cast<uint16_t>(set.GetChunkCount())});
}

template <class Tree, class Key>
bool RecordSetCache<Tree, Key>::ReadSetHeader(const ChunkedObjectTree::Bytes& first,
                                              size_t& nameLength, CStyledString& name)
{
    // The stored name, which must come back byte for byte, then the count and chunk count, all
    // within the first item (where they are patched).
    RecordSet named;
    try {
        CMemFile file(first.data(), std::min<size_t>(first.size(), kMaxChunkData));
        // The name lies within the first item: a buffer of that size, not the default.
        CArchive ar(&file, CArchive::load, kMaxChunkData);
        CStyledString loaded;
        LoadStyledString(ar, loaded);
        named.SetName(loaded);
    } catch (const CArchiveException&) {
        return false;
    }
    ChunkedObjectTree::Bytes& header = m_tailHeader;
    ChunkedObjectTree::ArchiveImage(named, header);
    nameLength = header.size() - kSetHeaderFields;
    if (header.size() > std::min<size_t>(first.size(), kMaxChunkData) ||
        !std::equal(header.begin(), header.begin() + static_cast<ptrdiff_t>(nameLength),
                    first.begin()))
        return false;
    name = named.GetName();
    return true;
}

template <class Tree, class Key>
size_t RecordSetCache<Tree, Key>::ImageOfOnly(const CStyledString& name,
                                              std::span<const int32_t> members)
{
    RecordSet set;
    set.SetName(name);
    for (const int32_t n : members)
        set.Add(n);
    ChunkedObjectTree::ArchiveImage(set, m_onlyImage);
    // Where the lowest member's chunk starts: the chunks before it are empty.
    m_onlyStored.clear();
    set.AppendChunkImages(static_cast<size_t>(members.front() / RecordSet::kChunkRecords),
                          m_onlyStored);
    return (m_onlyImage.size() - m_onlyStored.size()) / kMaxChunkData;
}

template <class Tree, class Key>
bool RecordSetCache<Tree, Key>::StoreRemovals(const Key& key, uint32_t hash, const Entry& entry,
                                              const OpSummary& ops)
{
    const bool held = entry.decoded && entry.decoded->onlyRemoved;
    if (entry.absent || (!held && (entry.decoded || !ops.onlyRemovals || entry.opCount == 0)))
        return false;
    std::vector<int32_t>& removed = m_removed;
    removed.clear();
    if (held) {
        const RecordSet& set = entry.decoded->set;
        for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n))
            removed.push_back(n);
    }
    ForEachOp(entry, [&](const Op& op) { removed.push_back(op.n); });
    std::sort(removed.begin(), removed.end());
    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());

    const auto mainKey = Tree::MainKey(key);
    ChunkedObjectTree::Bytes& image = m_removalImage;
    image.clear();
    BTreeCursor at(&m_tree);
    if (m_tree.ReadChunkData(mainKey, 0, 1, image, nullptr, &at) != 1)
        return false;
    size_t nameLength = 0;
    CStyledString name;
    if (!ReadSetHeader(image, nameLength, name))
        return false;
    // Most sets that lose members lose every one (a title's, a rare author's). Such a set is
    // the image of the numbers removed: once its count field says so, the first item and the
    // items from the lowest number's chunk on prove it, the empty chunks before that unread
    // (any member there would be counted).
    const auto members = std::span<const int32_t>(removed).subspan(
        static_cast<size_t>(std::lower_bound(removed.begin(), removed.end(), 0) - removed.begin()));
    const auto imageItems = [](size_t bytes) {
        return static_cast<uint32_t>((bytes + kMaxChunkData - 1) / kMaxChunkData);
    };
    const auto removeWhole = [&] {
        m_tree.RemoveChunks(mainKey, imageItems(m_onlyImage.size()));
        m_tails.Forget(key, hash);
    };
    bool onlyMembers = !members.empty() && image.size() == kMaxChunkData &&
                       LoadU32(image.data() + nameLength) == members.size();
    if (onlyMembers) {
        const size_t from = ImageOfOnly(name, members);
        const ChunkedObjectTree::Bytes& expected = m_onlyImage;
        onlyMembers = expected.size() > kMaxChunkData &&
                      std::equal(image.begin(), image.end(), expected.begin());
        if (onlyMembers && from > 1) {
            ChunkedObjectTree::Bytes& tail = m_onlyStored;
            tail.clear();
            bool complete = false;
            const auto tailAt = expected.begin() + static_cast<ptrdiff_t>(from * kMaxChunkData);
            if (m_tree.ReadChunkData(mainKey, static_cast<uint16_t>(from), UINT32_MAX, tail,
                                     &complete) == imageItems(expected.size()) - from &&
                complete && std::equal(tail.begin(), tail.end(), tailAt, expected.end())) {
                removeWhole();
                return true;
            }
        }
    }
    // The rest of the image, after a first item cut as AddChunks cuts it.
    const size_t firstLength = image.size();
    bool complete = false;
    if ((m_tree.ReadChunkData(mainKey, 1, UINT32_MAX, image, &complete, &at) > 0 &&
         firstLength < kMaxChunkData) ||
        !complete)
        return false;
    if (onlyMembers && image == m_onlyImage) {
        removeWhole();
        return true;
    }
    const size_t chunksAt = nameLength + kSetHeaderFields;
    const uint16_t chunkCount = LoadU16(image.data() + nameLength + 4);
    ChunkedObjectTree::Bytes& chunks = m_removalChunks;
    RecordSet::StoredRemoval found;
    // A stored set without members is left to the whole rewrite, which drops its key.
    if (!RecordSet::RemoveFromStoredChunks(image.data() + chunksAt, image.size() - chunksAt,
                                           chunkCount, removed, chunks, found) ||
        found.members == 0 || found.members > INT32_MAX)
        return false;
    if (found.removed == 0)
        return true; // none was a member: the set stays as stored
    const int64_t count = found.members - found.removed;
    if (count == 0) {
        // Emptied: the key goes, as a set emptied by removals leaves the tree.
        m_tree.RemoveChunks(mainKey, imageItems(image.size()));
        m_tails.Forget(key, hash);
        return true;
    }
    // The name and fields, then the chunks: the items before the first changed chunk's item
    // (past the first, which holds the count) keep their bytes and are not written.
    const size_t oldLength = image.size();
    image.resize(chunksAt);
    StoreU32(image.data() + nameLength, static_cast<uint32_t>(count));
    image.insert(image.end(), chunks.begin(), chunks.end());
    const size_t length = image.size();
    const auto items = [](size_t bytes) { return (bytes + kMaxChunkData - 1) / kMaxChunkData; };
    const bool shrank = items(length) < items(oldLength);
    if (length <= kMaxChunkData) {
        m_tree.StoreChunksFrom(mainKey, 0, ItemBytes(image.data(), length), shrank);
    } else {
        m_tree.StoreChunksFrom(mainKey, 0, ItemBytes(image.data(), kMaxChunkData), false);
        // Before the changed chunk's item every byte is as stored (it lies before the end).
        const size_t changedItem =
            std::max<size_t>(1, (chunksAt + found.changedAt) / kMaxChunkData);
        const size_t from = changedItem * kMaxChunkData;
        m_tree.StoreChunksFrom(mainKey, static_cast<uint16_t>(changedItem),
                               ItemBytes(image.data() + from, length - from), shrank);
    }
    // As RememberTail after a whole write: a short image's last chunk is not looked for.
    const size_t last =
        length < StoredSetTails<Key>::kMinImageBytes ? 0 : length - (chunksAt + found.lastAt);
    m_tails.Remember(key, hash,
                     {static_cast<uint32_t>(length), static_cast<uint32_t>(length - last),
                      static_cast<uint32_t>(count), chunkCount});
    return true;
}

template <class Tree, class Key>
bool RecordSetCache<Tree, Key>::ReadTail(const Key& key, uint32_t hash, bool whole,
                                         StoredTail& stored)
{
    const auto mainKey = Tree::MainKey(key);
    uint32_t items = 0;
    if (whole) {
        bool complete = false;
        items = m_tree.ReadChunkData(mainKey, 0, UINT32_MAX, stored.end, &complete);
        if (items == 0 || !complete)
            return false;
    } else {
        const auto* remembered = m_tails.Find(key, hash);
        if (!remembered)
            return false;
        stored.tail = *remembered;
        stored.firstItem = stored.tail.lastAt / kMaxChunkData;
        items = (stored.tail.length + kMaxChunkData - 1) / kMaxChunkData;
        bool complete = false;
        if (stored.firstItem > 0 && (m_tree.ReadChunkData(mainKey, 0, 1, stored.head) != 1 ||
                                     stored.head.size() != kMaxChunkData))
            return false;
        if (m_tree.ReadChunkData(mainKey, static_cast<uint16_t>(stored.firstItem), UINT32_MAX,
                                 stored.end, &complete) != items - stored.firstItem ||
            !complete ||
            stored.end.size() != stored.tail.length - size_t{stored.firstItem} * kMaxChunkData)
            return false;
    }
    const ChunkedObjectTree::Bytes& first = stored.firstItem > 0 ? stored.head : stored.end;
    if (!ReadSetHeader(first, stored.nameLength, stored.name))
        return false;
    const ChunkedObjectTree::Bytes& header = m_tailHeader;
    const uint32_t countField = LoadU32(first.data() + stored.nameLength);
    const uint16_t chunkCount = LoadU16(first.data() + stored.nameLength + 4);

    if (whole) {
        // Every chunk looked at: the count is what the bits say, as a full load would count.
        int64_t members = 0;
        size_t lastAt = 0;
        if (!RecordSet::ScanStoredChunks(stored.end.data() + header.size(),
                                         stored.end.size() - header.size(), chunkCount, members,
                                         lastAt, stored.last))
            return false;
        stored.tail = {static_cast<uint32_t>(stored.end.size()),
                       static_cast<uint32_t>(header.size() + lastAt),
                       static_cast<uint32_t>(members), chunkCount};
        // Kept from the first item on: the items before the last chunk's are left as stored.
        stored.firstItem = stored.tail.lastAt / kMaxChunkData;
        if (stored.firstItem > 0) {
            stored.head.assign(stored.end.begin(), stored.end.begin() + kMaxChunkData);
            stored.end.erase(stored.end.begin(),
                             stored.end.begin() + size_t{stored.firstItem} * kMaxChunkData);
        }
        return true;
    }

    // A remembered tail: the fields must be those the cache wrote, and the chunk remembered
    // as the last must end the image exactly.
    if (header.size() > stored.tail.lastAt || countField != stored.tail.count ||
        chunkCount != stored.tail.chunkCount)
        return false;
    const size_t at = stored.tail.lastAt - size_t{stored.firstItem} * kMaxChunkData;
    int64_t members = 0;
    size_t lastAt = 0;
    return RecordSet::ScanStoredChunks(stored.end.data() + at, stored.end.size() - at, 1, members,
                                       lastAt, stored.last);
}

template <class Tree, class Key>
bool RecordSetCache<Tree, Key>::StoreTail(const Key& key, uint32_t hash, const Entry& entry,
                                          bool whole, std::optional<OpSummary>& summary)
{
    // Removed numbers change the chunks anywhere.
    if (entry.absent || (entry.decoded && entry.decoded->onlyRemoved))
        return false;
    const typename StoredSetTails<Key>::Tail* remembered =
        whole ? nullptr : m_tails.Find(key, hash);
    if (!whole && !remembered)
        return false;
    // Only adds, none below the stored last chunk: the chunks before it stay as they are.
    if (!summary)
        summary = Summarize(entry);
    const OpSummary& ops = *summary;
    int32_t lowest = ops.lowest;
    if (entry.decoded && entry.decoded->onlyAdded && entry.decoded->set.Count() > 0)
        lowest = std::min(lowest, entry.decoded->set.NextMember(-1));
    const auto below = [&](uint16_t chunkCount) {
        return static_cast<size_t>(lowest) <
               (chunkCount - size_t{1}) * static_cast<size_t>(RecordSet::kChunkRecords);
    };
    if (!ops.onlyAdds)
        return false;
    if (!whole && (remembered->chunkCount == 0 || below(remembered->chunkCount)))
        return false;
    // Kept from set to set, so that reading and rebuilding images allocates nothing.
    StoredTail& stored = m_storedTail;
    stored.Reset();
    if (!ReadTail(key, hash, whole, stored) || stored.tail.chunkCount == 0 ||
        below(stored.tail.chunkCount))
        return false;

    const size_t lastChunk = stored.tail.chunkCount - 1u;
    Decoded changed;
    changed.set = RecordSet::WithLastChunk(stored.tail.chunkCount, stored.last);
    changed.set.SetName(stored.name);
    changed.present = true;
    const int64_t before = changed.set.Count();
    ApplyOps(entry, changed);
    if (!changed.changed)
        return true; // every number was a member already
    const int64_t count = int64_t{stored.tail.count} - before + changed.set.Count();
    if (!(changed.set.GetName() == stored.name) || count > INT32_MAX ||
        changed.set.GetChunkCount() > UINT16_MAX)
        return false; // the header changes length, or the set is refused: written whole

    ChunkedObjectTree::Bytes& end = stored.end;
    ChunkedObjectTree::Bytes& first = stored.firstItem > 0 ? stored.head : end;
    end.resize(stored.tail.lastAt - size_t{stored.firstItem} * kMaxChunkData);
    changed.set.AppendChunkImages(lastChunk, end);
    StoreU32(first.data() + stored.nameLength, static_cast<uint32_t>(count));
    StoreU16(first.data() + stored.nameLength + 4,
             static_cast<uint16_t>(changed.set.GetChunkCount()));
    const auto mainKey = Tree::MainKey(key);
    if (stored.firstItem > 0)
        m_tree.StoreChunksFrom(mainKey, 0, stored.head, false);
    const size_t length = size_t{stored.firstItem} * kMaxChunkData + end.size();
    // The image was read to its end: items past the new end are there only when it shrank
    // (a last chunk can pack shorter with more members).
    const auto items = [](size_t bytes) { return (bytes + kMaxChunkData - 1) / kMaxChunkData; };
    m_tree.StoreChunksFrom(mainKey, static_cast<uint16_t>(stored.firstItem), end,
                           items(length) < items(stored.tail.length));
    const size_t last =
        length < StoredSetTails<Key>::kMinImageBytes ? 0 : changed.set.LastChunkImageLength();
    m_tails.Remember(key, hash,
                     {static_cast<uint32_t>(length), static_cast<uint32_t>(length - last),
                      static_cast<uint32_t>(count),
                      static_cast<uint16_t>(changed.set.GetChunkCount())});
    return true;
}

template <class Tree, class Key>
std::vector<uint32_t> RecordSetCache<Tree, Key>::SortedEntries() const
{
    std::vector<uint32_t> order(m_entries.size());
    if constexpr (kTextKeys) {
        // Sorted on the first eight bytes read big-endian, then on the whole texts: std::string
        // compares bytes as unsigned values, as the tree compares texts (no NULs here).
        struct Item {
            uint64_t head;
            uint32_t entry;
        };
        std::vector<Item> items(m_entries.size());
        const auto text = [&](uint32_t index) {
            const Entry& entry = m_entries[index];
            return m_keyBytes.View(entry.key, entry.keyLength);
        };
        for (uint32_t i = 0; i < m_entries.size(); ++i) {
            const std::string_view key = text(i);
            uint64_t head = 0;
            for (size_t b = 0; b < 8; ++b)
                head = head << 8 | (b < key.size() ? static_cast<uint8_t>(key[b]) : 0);
            items[i] = Item{head, i};
        }
        std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
            if (a.head != b.head)
                return a.head < b.head;
            return text(a.entry) < text(b.entry);
        });
        for (size_t i = 0; i < items.size(); ++i)
            order[i] = items[i].entry;
    } else {
        std::vector<std::pair<uint32_t, uint32_t>> items(m_entries.size());
        for (uint32_t i = 0; i < m_entries.size(); ++i)
            items[i] = {m_entries[i].key, i};
        std::sort(items.begin(), items.end());
        for (size_t i = 0; i < items.size(); ++i)
            order[i] = items[i].second;
    }
    return order;
}

template <class Tree, class Key> void RecordSetCache<Tree, Key>::WritePending()
{
    if (m_entries.empty())
        return;
    const std::vector<uint32_t> order = SortedEntries();
    // The leaves of a pass are not wanted again before the next: they must not push out the
    // pages that adding records keeps using.
    const PageSweep sweep(m_tree.File());
    size_t written = 0;
    // Of the undecoded entries not known absent: those found stored, those inserted new.
    size_t stored = 0, inserted = 0;
    Key key{};
    try {
        for (; written < order.size(); ++written) {
            // The entries lie in the order they were made, not in key order: they and their
            // keys are fetched ahead.
            if (written + 8 < order.size())
                __builtin_prefetch(&m_entries[order[written + 8]]);
            if (written + 4 < order.size()) {
                const Entry& ahead = m_entries[order[written + 4]];
                if constexpr (kTextKeys)
                    __builtin_prefetch(m_keyBytes.View(ahead.key, ahead.keyLength).data());
                if (ahead.opCount > 0 && ahead.first.name >= 0)
                    __builtin_prefetch(&m_names[static_cast<uint32_t>(ahead.first.name)]);
            }
            if (written + 2 < order.size()) {
                const Entry& ahead = m_entries[order[written + 2]];
                if (ahead.opCount > 0 && ahead.first.name >= 0) {
                    const Name& name = m_names[static_cast<uint32_t>(ahead.first.name)];
                    if (name.length != kStyledName)
                        __builtin_prefetch(m_nameBytes.View(name.at, name.length).data());
                }
            }
            Entry& entry = m_entries[order[written]];
            KeyInto(entry, key);
            const uint32_t hash = HashSetKey(key);
            std::optional<OpSummary> summary;
            if (!IsDecoded(entry) && !StoreTail(key, hash, entry, false, summary)) {
                const bool absent = entry.absent;
                if (m_readFirst && !absent && StoreTail(key, hash, entry, true, summary)) {
                    ++stored;
                } else if (InsertIfAbsent(key, hash, entry)) {
                    inserted += absent ? 0 : 1;
                } else {
                    ++stored;
                    if (!summary)
                        summary = Summarize(entry);
                    if (!StoreRemovals(key, hash, entry, *summary) &&
                        (m_readFirst || !StoreTail(key, hash, entry, true, summary)))
                        Decode(key, entry);
                }
            }
            if (IsDecoded(entry) && entry.decoded->changed)
                Store(key, hash, entry);
            Release(entry);
        }
    } catch (...) {
        KeepUnwritten(order, written);
        throw;
    }
    // Sets that come back after a pass are read before anything is built for them when the
    // last pass found many: a key found stored costs a useless image and insertion otherwise,
    // a new key only a look that finds nothing.
    m_readFirst = stored * 2 > inserted;
    Clear();
}

template <class Tree, class Key> void RecordSetCache<Tree, Key>::Release(Entry& entry)
{
    entry.decoded.reset();
    ForEachOp(entry, [&](const Op& op) {
        if (op.name >= 0) {
            const Name& name = m_names[static_cast<uint32_t>(op.name)];
            if (name.length == kStyledName)
                CStyledString(std::move(m_styledNames[name.at])); // freed here
        }
    });
    entry.opCount = 0;
}

template <class Tree, class Key>
void RecordSetCache<Tree, Key>::KeepUnwritten(const std::vector<uint32_t>& order, size_t written)
{
    BlockVector<Entry> kept;
    m_slots.Clear();
    size_t chunks = 0;
    for (size_t i = written; i < order.size(); ++i) {
        Entry& entry = m_entries[order[i]];
        if (entry.decoded)
            chunks += static_cast<size_t>(entry.decoded->set.HeldChunkCount());
        m_slots.Insert(HashOf(entry), kept.size());
        kept.push_back(std::move(entry));
    }
    m_entries = std::move(kept);
    m_chunks = chunks;
    // What a failed write left in the tree is not known.
    m_tails.Clear();
    if (m_budget)
        m_budget->Report(m_budgetPlace, PendingBytes());
}

template <class Tree, class Key> void RecordSetCache<Tree, Key>::Clear()
{
    m_entries.Clear();
    m_slots.Clear();
    m_keyBytes.Clear();
    m_ops.Clear();
    m_names.Clear();
    m_nameBytes.Clear();
    m_styledNames.Clear();
    m_chunks = 0;
    m_heapBytes = 0;
    m_highest = 0;
    m_longestKey = 0;
    if (m_budget)
        m_budget->Report(m_budgetPlace, 0);
}

template <class Tree, class Key> void RecordSetCache<Tree, Key>::DiscardPending()
{
    Clear();
    m_tails.Clear();
}

template <class Tree, class Key> void RecordSetCache<Tree, Key>::ForgetTail(const Key& key)
{
    if (m_tails.Size() > 0)
        m_tails.Forget(key, HashSetKey(key));
}

template class RecordSetCache<TextKeyTree, std::string>;
template class RecordSetCache<NumberKeyTree, uint32_t>;

} // namespace qx
