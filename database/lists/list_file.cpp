/*
 * Keeps list entries in a B-tree under a sort key made from the first string, so adding, finding,
 * replacing and deleting meet at one key for titles that differ only in case or leading stop
 * words. Whatever changes the key rules also changes where stored entries are looked for, which is
 * why reading an older writable file rebuilds its keys. The tree needs this file attached: the
 * header calls attach it before the base class runs, and closing detaches it after the base class
 * is done.
 */
#include "database/lists/list_file.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "database/index/key_text.h"
#include "database/storage/btree_cursor.h"
#include "foundation/file_header.h"
#include "foundation/messages/messages.h"
#include "foundation/text/stop_word_list.h"
#include "platform/prompt.h"
#include "resources/strings_lists.h"

namespace qx {

namespace {

// The byte held back is for the NUL that ends the joined words.
constexpr size_t kJoinedRoom = kKeyBufferSize - 1; // bytes of joined words
// Joining has to stop while used is still within kJoinedRoom, because the room left is an unsigned
// difference and would wrap round to a huge count.
constexpr size_t kStopJoining = 253;

} // namespace

const StopWordList& ListStopWords()
{
    static StopWordList words;
    // A list that came out empty is read again on the next call instead of staying empty for the
    // rest of the run.
    if (words.GetSize() == 0)
        words = StopWordList(LoadResourceString(IDS_LIST_STOP_WORDS));
    return words;
}

std::string MakeListKey(const CStyledString& first, const CLanguageSort& collation)
{
    char flat[kKeyBufferSize];
    FlattenStyledTextForKey(first, flat, sizeof flat);
    const StopWordList& stops = ListStopWords();
    char joined[kKeyBufferSize];
    size_t used = 0;
    size_t pos = 0;
    // Every leading stop word goes ("The La Revue" keys as "Revue"); later ones stay.
    while (used < kStopJoining) {
        const TextSpan span = FindWordBounds(flat + pos);
        if (span.Length() == 0)
            break;
        const char* word = flat + pos + span.begin;
        // The span counts from flat + pos, so adding its end puts pos just past the word.
        pos += span.end;
        // While used is 0 no word has been kept, which is what makes a stop word a leading one. A
        // title made of stop words alone leaves the joined text empty.
        if (used == 0 && stops.Find(word, span.Length()) >= 0)
            continue;
        if (used > 0)
            joined[used++] = ' ';
        // A word longer than the room left is cut, not dropped, so long titles that differ only
        // beyond that point share a key.
        const size_t take = std::min(span.Length(), kJoinedRoom - used);
        std::memcpy(joined + used, word, take);
        used += take;
    }
    joined[used] = '\0';
    char key[kKeyBufferSize];
    collation.MakeSortKey(key, sizeof key, joined, kSortKeyNoLevel3);
    return key;
}

ListFile::ListFile(uint16_t kind) : BTPagedFile(kind, kListFileVersion)
{
    m_collation.SetLanguage(kSortLanguageGeneral);
    ListStopWords();
}

ListFile::~ListFile()
{
    m_entries.Attach(nullptr);
}

std::string ListFile::MakeListKey(const ListEntry& entry) const
{
    return qx::MakeListKey(entry.first, m_collation);
}

bool ListFile::AddListEntry(const ListEntry& entry)
{
    const std::string key = MakeListKey(entry);
    ListEntry stored;
    ListEntry copy(entry);
    // The read is both the test for a taken key and the source of the stored title that the
    // question shows.
    if (!m_entries.ReadObject(stored, key))
        return m_entries.AddObject(copy, key);
    const int answer =
        MessageBoxById(IDS_REPLACE_LIST_ENTRY,
                       {StoredArg(stored.first.GetText()), StoredArg(entry.first.GetText())},
                       MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES)
        // In place: the stored entry is given up only as the new one is written.
        m_entries.StoreObject(copy, key);
    return true;
}

bool ListFile::DeleteListEntry(const ListEntry& entry)
{
    return m_entries.RemoveObject(MakeListKey(entry));
}

bool ListFile::ReadListEntryAt(ListEntry& entry, uint32_t n)
{
    BTreeCursor cursor(&m_entries);
    return cursor.MoveToIndex(n) && cursor.ReadObject(entry);
}

bool ListFile::ReplaceListEntry(const ListEntry& old, const ListEntry& edited)
{
    const std::string oldKey = MakeListKey(old);
    const std::string newKey = MakeListKey(edited);
    ListEntry copy(edited);
    // Edits that the key leaves out, such as a change of case or of the second and third strings,
    // end here. No question is asked, as the entry overwritten is the one being edited.
    if (newKey == oldKey) {
        m_entries.StoreObject(copy, newKey);
        return true;
    }
    ListEntry stored;
    if (m_entries.ReadObject(stored, newKey)) {
        if (MessageBoxById(IDS_REPLACE_LIST_ENTRY,
                           {StoredArg(stored.first.GetText()), StoredArg(edited.first.GetText())},
                           MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return false;
        m_entries.StoreObject(copy, newKey);
    } else if (!m_entries.AddObject(copy, newKey)) {
        return false;
    }
    m_entries.RemoveObject(oldKey);
    return true;
}

int32_t ListFile::RowOf(const CStyledString& first)
{
    const auto count = static_cast<int32_t>(EntryCount());
    if (count == 0)
        return -1;
    const std::string key = qx::MakeListKey(first, m_collation);
    // The first row whose key is not below the key.
    BTreeCursor cursor(&m_entries);
    // Rows before lo have keys below the wanted one, and rows from hi on do not. With 5 rows and a
    // key that falls between rows 2 and 3, mid is 2, 4, then 3, and lo ends at 3.
    int32_t lo = 0, hi = count;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (cursor.MoveToIndex(mid) && cursor.GetKeyText() < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    // When every key is below the wanted one, lo ends at count, one past the last row.
    return std::min(lo, count - 1);
}

bool ListFile::FindListEntry(const CStyledString& first, ListEntry& entry)
{
    return m_entries.ReadObject(entry, qx::MakeListKey(first, m_collation));
}

void ListFile::LookupListEntry(const CStyledString& title, CStyledString& out)
{
    ListEntry found;
    // A stored entry with an empty second string answers empty text, not the title.
    if (FindListEntry(title, found))
        out = found.second;
    else
        out = title;
}

void ListFile::SerializeHeader(CArchive& ar)
{
    BTPagedFile::SerializeHeader(ar);
    m_entries.Serialize(ar);
}

void ListFile::InitHeader()
{
    m_entries.Attach(this);
    BTPagedFile::InitHeader();
}

void ListFile::ReadHeader()
{
    m_entries.Attach(this);
    BTPagedFile::ReadHeader();
    // An older file opened for reading only keeps its stored keys and its version number.
    if (GetVersion() < kListFileVersion && IsWritable())
        UpgradeKeys();
}

void ListFile::UpgradeKeys()
{
    // Collected first: the walk must not see the tree change under it.
    std::vector<std::pair<std::string, ListEntry>> moved;
    BTreeCursor cursor(&m_entries);
    for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext()) {
        ListEntry entry;
        // An entry that cannot be read stays under the key it has.
        if (!cursor.ReadObject(entry))
            continue;
        const std::string stored = cursor.GetKeyText();
        if (MakeListKey(entry) != stored)
            moved.emplace_back(stored, std::move(entry));
    }
    for (auto& [stored, entry] : moved) {
        m_entries.RemoveObject(stored);
        m_entries.StoreObject(entry, MakeListKey(entry));
    }
    // The version goes up even when no key changed, so the next opening does not walk the tree
    // again.
    SetVersion(kListFileVersion);
    FlushHeader();
}

void ListFile::OnClosed()
{
    BTPagedFile::OnClosed();
    m_entries.Attach(nullptr);
}

void ListFile::OnAborted()
{
    // Named with its class, the call stays on this version even if a derived class overrides
    // OnClosed.
    ListFile::OnClosed();
}

} // namespace qx
