#include "database/stored_record_reader.h"

#include <algorithm>

#include "database/db_database.h"
#include "database/record.h"
#include "database/storage/btree_node.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/storage_damage.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/parallel_for.h"

namespace qx {
namespace {

constexpr uint32_t kMaxChunks = 0x10000;  // chunk numbers are 16-bit
constexpr unsigned kArchiveBuffer = 1024; // most records fit
constexpr size_t kPrefetchDistance = 4;   // records tested while a leaf's first lines arrive

// The search key of chunk 0 of record number: u32 number, u16 chunk.
struct SearchKey {
    uint8_t bytes[NumberKeyTree::kMainKeyLength + 2] = {};
    explicit SearchKey(uint32_t number) { StoreU32(bytes, number); }
    std::span<const uint8_t> Span() const { return bytes; }
};

// The tree's key order (number, then chunk) for a search key against a whole key or item,
// read in place; a short (damaged) one goes through the tree's own comparison.
int CompareWithKey(const NumberKeyTree& tree, std::span<const uint8_t> key, ItemBytes other)
{
    constexpr size_t kKeyLength = NumberKeyTree::kMainKeyLength + 2;
    if (other.size() < kKeyLength)
        return tree.CompareKeys(key, other);
    const uint32_t a = LoadU32(key.data()), b = LoadU32(other.data());
    if (a != b)
        return a < b ? -1 : 1;
    const uint16_t x = LoadU16(key.data() + 4), y = LoadU16(other.data() + 4);
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

StoredRecordReader::StoredRecordReader(DBDatabase& database, std::span<const int32_t> numbers)
    : m_tree(DatabaseIndexDoor::RecordTree(database)), m_file(DatabaseIndexDoor::DataFile(database))
{
    const BTreeHeader& header = m_tree.Header();
    m_header = header;
    m_changes = m_tree.Changes();
    if (header.height > kMaxLevels || (header.root == 0) != (header.height == 0))
        ThrowDamage(m_file.DamagePath(), "B-tree header with a bad root or height");
    m_root = header.root;
    m_height = header.height;
    // Level by level from the root: the pages of a level are the children its parents lead the
    // numbers to. The numbers ascend, so those under one page are a run of the list and meet
    // its separators in order: each run's page is copied and its numbers routed by one merge,
    // a piece on the workers, the map being only written after.
    m_numbers.assign(numbers.begin(), numbers.end());
    m_nodes.assign(m_numbers.size(), m_root);
    struct Run {
        uint32_t page;
        size_t begin, end;
    };
    std::vector<Run> runs;
    for (int depth = m_height; depth > 1; --depth) {
        runs.clear();
        for (size_t i = 0; i < m_numbers.size(); ++i) {
            if (m_numbers[i] < 0)
                continue;
            if (runs.empty() || runs.back().page != m_nodes[i])
                runs.push_back({m_nodes[i], i, i + 1});
            else
                runs.back().end = i + 1;
        }
        if (depth == m_height && runs.empty())
            runs.push_back({m_root, 0, 0}); // the root is read whatever the list
        std::vector<Page> pages(runs.size());
        ParallelFor(runs.size(), [&](size_t r) {
            pages[r] = std::make_unique<uint8_t[]>(kPageSize);
            CopyNode(runs[r].page, pages[r].get(), false);
            const NodeView node(pages[r].get());
            int separator = 0;
            int32_t last = -1;
            for (size_t i = runs[r].begin; i < runs[r].end; ++i) {
                if (m_numbers[i] < 0)
                    continue;
                if (m_numbers[i] < last)
                    separator = 0; // not ascending after all: searched from the first again
                last = m_numbers[i];
                // The first separator at or above the key (the largest key of its child), as
                // a descent through the cache finds it.
                const SearchKey key(static_cast<uint32_t>(m_numbers[i]));
                while (separator < node.Count() &&
                       CompareWithKey(m_tree, key.Span(), node.Key(separator)) > 0)
                    ++separator;
                const uint32_t child = node.ChildAt(separator);
                if (child == 0)
                    ThrowDamage(m_file.DamagePath(), "branch without the needed child");
                m_nodes[i] = child;
            }
        });
        for (size_t r = 0; r < runs.size(); ++r)
            m_branches.emplace(runs[r].page, std::move(pages[r]));
    }
}

StoredRecordReader::~StoredRecordReader() = default;

bool StoredRecordReader::IsCurrent() const
{
    return m_tree.Changes() == m_changes && m_tree.Header() == m_header;
}

void StoredRecordReader::CopyNode(uint32_t offset, uint8_t* image, bool leaf) const
{
    m_file.CopyPageImage(offset, image);
    NodeView node(image);
    node.Validate(m_file.DamagePath(), offset);
    if (node.IsLeaf() != leaf)
        ThrowDamage(m_file.DamagePath(),
                    leaf ? "branch at the leaf level" : "leaf above the leaf level");
}

uint32_t StoredRecordReader::ChildFor(uint32_t offset, std::span<const uint8_t> key) const
{
    const auto found = m_branches.find(offset);
    if (found == m_branches.end())
        ThrowDamage(m_file.DamagePath(), "record path outside the branch pages read");
    const NodeView node(found->second.get());
    // The first separator at or above the key (the largest key of its child), as a descent
    // through the cache searches.
    int lo = 0, hi = node.Count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int order = CompareWithKey(m_tree, key, node.Key(mid));
        if (order <= 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    const uint32_t child = node.ChildAt(lo);
    if (child == 0)
        ThrowDamage(m_file.DamagePath(), "branch without the needed child");
    return child;
}

bool StoredRecordReader::Read(int32_t number, DBRecord& record, Buffers& buffers,
                              const FieldSet* fields) const
{
    if (number < 0 || m_root == 0) {
        record.DeleteContents();
        return false;
    }
    const SearchKey key(static_cast<uint32_t>(number));
    uint32_t offset = m_root;
    try {
        for (int depth = m_height; depth > 1; --depth)
            offset = ChildFor(offset, key.Span());
    } catch (...) {
        record.DeleteContents();
        throw;
    }
    return ReadFromLeaf(offset, number, record, buffers, fields);
}

bool StoredRecordReader::ReadListed(size_t i, DBRecord& record, Buffers& buffers,
                                    const FieldSet* fields) const
{
    if (m_numbers[i] < 0 || m_root == 0) {
        record.DeleteContents();
        return false;
    }
    // Read in list order, a later record's leaf is on its way while this one is tested.
    if (i + kPrefetchDistance < m_nodes.size())
        m_file.PrefetchPage(m_nodes[i + kPrefetchDistance]);
    return ReadFromLeaf(m_nodes[i], m_numbers[i], record, buffers, fields);
}

bool StoredRecordReader::ReadFromLeaf(uint32_t offset, int32_t number, DBRecord& record,
                                      Buffers& buffers, const FieldSet* fields) const
{
    try {
        if (!CopyChunks(offset, number, buffers)) {
            record.DeleteContents();
            return false;
        }
    } catch (...) {
        record.DeleteContents();
        throw;
    }
    // Most records load straight from the chunks, into the record's own buffers; the
    // others, and damage, through the archive.
    if (fields && record.LoadPlainSelectedFields(buffers.image, *fields)) {
        record.SetRecordNumber(number);
        return true;
    }
    record.DeleteContents();
    CMemFile file(std::move(buffers.image));
    try {
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        try {
            if (fields)
                record.LoadSelectedFields(ar, *fields);
            else
                record.Serialize(ar);
        } catch (...) {
            ar.Abort();
            throw;
        }
        ar.Abort(); // nothing to hand back: the image is the buffers'
    } catch (const CArchiveException& e) {
        ThrowDamage(m_file.DamagePath(),
                    "an object does not load from its chunks: " + e.GetErrorMessage());
    } catch (const CFileException& e) {
        ThrowDamage(m_file.DamagePath(),
                    "an object does not load from its chunks: " + e.GetErrorMessage());
    }
    buffers.image = file.Detach();
    record.SetRecordNumber(number);
    return true;
}

bool StoredRecordReader::CopyChunks(uint32_t offset, int32_t number, Buffers& buffers) const
{
    const SearchKey key(static_cast<uint32_t>(number));
    buffers.page.resize(kPageSize);
    uint8_t* image = buffers.page.data();
    CopyNode(offset, image, true);
    NodeView leaf(image);
    int lo = 0, hi = leaf.Count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (CompareWithKey(m_tree, key.Span(), leaf.Item(mid)) <= 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo >= leaf.Count() || CompareWithKey(m_tree, key.Span(), leaf.Item(lo)) != 0)
        return false;
    std::vector<uint8_t>& archived = buffers.image;
    archived.clear();
    uint32_t chunks = 0;
    for (int j = lo;; ++j) {
        if (j >= leaf.Count()) {
            if (leaf.Next() == 0)
                break;
            CopyNode(leaf.Next(), image, true);
            leaf = NodeView(image);
            j = 0;
            if (leaf.Count() == 0)
                break;
        }
        const ItemBytes item = leaf.Item(j);
        if (m_tree.ComparePrimaryKeys(item, key.Span()) != 0)
            break;
        // Chunk numbers are 16-bit: more items under one key means a looping leaf chain.
        if (++chunks > kMaxChunks)
            ThrowDamage(m_file.DamagePath(), "more chunks under one key than chunk numbers");
        const ItemBytes data = m_tree.ChunkData(item);
        if (!data.empty())
            archived.insert(archived.end(), data.begin(), data.end());
    }
    return true;
}

} // namespace qx
