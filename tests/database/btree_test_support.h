// Test helpers for the B-tree engine: a page store in memory and a small key kind.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/storage/btree.h"
#include "database/storage/paged_file.h"
#include "database/storage/storage_damage.h"
#include "platform/archive.h"

namespace qx::test {

// Pages in a map, never evicted; freed pages go to a LIFO free list like the paged file's.
class MemoryPageStore : public PageStore {
public:
    PageRef GetPage(uint32_t offset, PageOwner* owner, bool) override
    {
        auto it = m_pages.find(offset);
        if (it == m_pages.end())
            ThrowDamage(m_path, "no page at " + std::to_string(offset));
        it->second->owner = owner;
        ++m_fetches;
        return PageRef(it->second.get());
    }
    PageRef AllocatePage(PageOwner* owner) override
    {
        uint32_t offset;
        if (!m_free.empty()) {
            offset = m_free.back();
            m_free.pop_back();
        } else {
            offset = 1024 + kPageSize * static_cast<uint32_t>(m_pages.size());
            m_pages[offset] = std::make_unique<PageBuffer>();
            m_pages[offset]->offset = offset;
        }
        PageBuffer& page = *m_pages[offset];
        std::memset(page.image, 0, kPageSize);
        page.owner = owner;
        MarkPageDirty(page);
        page.checked = false;
        return PageRef(&page);
    }
    void FreePage(uint32_t offset) override
    {
        PageBuffer& page = *m_pages.at(offset);
        page.image[0] = 0x80;
        page.checked = false;
        page.owner = nullptr;
        m_free.push_back(offset);
    }
    void ForgetOwner(const PageOwner* owner) override
    {
        for (auto& [offset, page] : m_pages)
            if (page->owner == owner)
                page->owner = nullptr;
    }
    const std::filesystem::path& DamagePath() const override { return m_path; }
    // Copies for worker threads unless turned off: then the tree reads every page through
    // GetPage, which tests compare with.
    bool CopyPageBytes(uint32_t offset, uint8_t* bytes, uint32_t size) const override
    {
        if (!m_copies)
            return false;
        auto it = m_pages.find(offset);
        if (it == m_pages.end())
            ThrowDamage(m_path, "no page at " + std::to_string(offset));
        std::memcpy(bytes, it->second->image, std::min(size, kPageSize));
        return true;
    }
    void SetCopies(bool on) { m_copies = on; }

    size_t PagesInUse() const { return m_pages.size() - m_free.size(); }
    // Unpinned pages: every operation must release what it pinned.
    bool NothingPinned() const
    {
        for (auto& [offset, page] : m_pages)
            if (page->pins != 0)
                return false;
        return true;
    }
    uint8_t* Image(uint32_t offset) { return m_pages.at(offset)->image; }
    // Pages ever allocated (in use or free), at offsets 1024 + kPageSize * i.
    size_t PageCount() const { return m_pages.size(); }
    // Calls of GetPage so far.
    size_t Fetches() const { return m_fetches; }

private:
    std::map<uint32_t, std::unique_ptr<PageBuffer>> m_pages;
    std::vector<uint32_t> m_free;
    std::filesystem::path m_path = "memory.qdx";
    size_t m_fetches = 0;
    bool m_copies = true;
};

// Items: key text, NUL, u16 tie value, u16 payload length n, n payload bytes (the layout of a
// text-keyed tree). Keys compare byte by byte up to and including the NUL, then by tie value.
class TextTree : public BTree {
public:
    using BTree::BTree;

    static std::vector<uint8_t> Item(const std::string& key, uint16_t tie,
                                     const std::string& payload)
    {
        std::vector<uint8_t> item(key.begin(), key.end());
        item.push_back(0);
        item.push_back(static_cast<uint8_t>(tie));
        item.push_back(static_cast<uint8_t>(tie >> 8));
        item.push_back(static_cast<uint8_t>(payload.size()));
        item.push_back(static_cast<uint8_t>(payload.size() >> 8));
        item.insert(item.end(), payload.begin(), payload.end());
        return item;
    }
    static std::vector<uint8_t> Key(const std::string& key, uint16_t tie)
    {
        std::vector<uint8_t> item(key.begin(), key.end());
        item.push_back(0);
        item.push_back(static_cast<uint8_t>(tie));
        item.push_back(static_cast<uint8_t>(tie >> 8));
        return item;
    }

    int CompareKeys(ItemBytes a, ItemBytes b) const override
    {
        if (int order = ComparePrimaryKeys(a, b))
            return order;
        return static_cast<int>(GetTieValue(a)) - static_cast<int>(GetTieValue(b));
    }
    int ComparePrimaryKeys(ItemBytes a, ItemBytes b) const override
    {
        const size_t n = std::min(TextLength(a), TextLength(b)) + 1;
        for (size_t i = 0; i < n; ++i) {
            const int x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
            if (x != y)
                return x - y;
        }
        return 0;
    }
    uint16_t GetTieValue(ItemBytes item) const override
    {
        const size_t at = TextLength(item) + 1;
        return at + 2 <= item.size() ? static_cast<uint16_t>(item[at] | (item[at + 1] << 8)) : 0;
    }
    uint32_t GetKeyLength(ItemBytes item) const override
    {
        return static_cast<uint32_t>(TextLength(item) + 3);
    }
    uint32_t GetPayloadLength(ItemBytes item) const override
    {
        const size_t at = TextLength(item) + 3;
        return at + 2 <= item.size() ? 2u + (item[at] | (item[at + 1] << 8)) : 0;
    }
    uint32_t GetItemLength(ItemBytes item) const override
    {
        return static_cast<uint32_t>(TextLength(item) + 3 + GetPayloadLength(item));
    }

private:
    static size_t TextLength(ItemBytes item)
    {
        const void* nul = std::memchr(item.data(), 0, item.size());
        return nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - item.data())
                   : item.size();
    }
};

// A paged file holding one tree whose header follows the file's own header fields.
template <typename Tree> class BasicTreeFile : public BTPagedFile {
public:
    explicit BasicTreeFile(uint16_t kind = 0x8006, uint16_t version = 1)
        : BTPagedFile(kind, version)
    {
    }
    void SerializeHeader(CArchive& ar) override
    {
        BTPagedFile::SerializeHeader(ar);
        tree.Serialize(ar);
    }
    void InitHeader() override
    {
        tree.Attach(this);
        BTPagedFile::InitHeader();
    }
    void ReadHeader() override
    {
        tree.Attach(this);
        BTPagedFile::ReadHeader();
    }
    bool Open(const std::filesystem::path& path, bool compressed,
              unsigned flags = CFile::modeReadWrite)
    {
        SetPath(path);
        SetCompressed(compressed);
        CFileException error;
        return OpenFile(flags | CFile::shareExclusive, &error);
    }

    Tree tree;
};

using TreeFile = BasicTreeFile<TextTree>;

} // namespace qx::test
