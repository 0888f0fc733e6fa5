// Page buffers and the handles that pin them.
//
// A page is identified by its file offset and held in memory as a PageBuffer: the 2048-byte
// image plus the bookkeeping of the page cache. Code that works on a page holds it through a
// PageRef; while any PageRef holds a buffer (pin count above 0) the cache never evicts it, so
// the nodes of a B-tree path stay valid for the length of an operation.
#pragma once

#include <cstdint>
#include <cstring>

namespace qx {

inline constexpr uint32_t kPageSize = 2048;

struct PageBuffer;
class PageCacheClient;

// Marks the page changed since it was read or written (the write-back's business from then on)
// or written. A cached page also joins or leaves its file's list of dirty pages; these are the
// only ways a page's dirty mark changes.
void MarkPageDirty(PageBuffer& page);
void MarkPageClean(PageBuffer& page);

// Whoever last fetched a page (a tree) and keeps something derived from it: told just before
// the page is written back, on the writing thread, with the image as it will be stored.
class PageOwner {
public:
    virtual void BeforeWriteBack(PageBuffer& page) = 0;

protected:
    ~PageOwner() = default;
};

struct PageBuffer {
    PageBuffer* newer = nullptr; // links of the owning file's least-recently-used list
    PageBuffer* older = nullptr;
    // Links of the file's dirty pages, in the order of the list above.
    PageBuffer* dirtyNewer = nullptr;
    PageBuffer* dirtyOlder = nullptr;
    PageCacheClient* file = nullptr; // the file whose cache holds it; none outside a cache
    PageOwner* owner = nullptr;      // told before a write-back
    bool overflow = false;           // the stored (compressed) form uses an overflow slot
    bool checked = false;            // the image passed the node check since it was read
    bool swept = false;              // in its file's sweep group (PageCache::BeginSweep)

    bool IsDirty() const { return dirty; }

private:
    friend class PageCache;
    friend void MarkPageDirty(PageBuffer& page);
    friend void MarkPageClean(PageBuffer& page);
    bool dirty = false; // beside the links: walks of the lists read both

public:
    uint16_t pins = 0;
    uint32_t offset = 0;
    uint8_t image[kPageSize];
};

// Pins a PageBuffer for as long as it lives. Copies pin once more; assignment releases the
// buffer held before. A default PageRef holds nothing.
class PageRef {
public:
    PageRef() = default;
    explicit PageRef(PageBuffer* buffer) : m_buffer(buffer) { Pin(); }
    PageRef(const PageRef& other) : m_buffer(other.m_buffer) { Pin(); }
    PageRef(PageRef&& other) noexcept : m_buffer(other.m_buffer) { other.m_buffer = nullptr; }
    PageRef& operator=(const PageRef& other)
    {
        if (this != &other) {
            Release();
            m_buffer = other.m_buffer;
            Pin();
        }
        return *this;
    }
    PageRef& operator=(PageRef&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_buffer = other.m_buffer;
            other.m_buffer = nullptr;
        }
        return *this;
    }
    ~PageRef() { Release(); }

    explicit operator bool() const { return m_buffer != nullptr; }
    PageBuffer* Buffer() const { return m_buffer; }
    uint32_t Offset() const { return m_buffer->offset; }
    uint8_t* Image() const { return m_buffer->image; }
    void MarkDirty() const
    {
        if (!m_buffer->IsDirty())
            MarkPageDirty(*m_buffer);
    }

private:
    void Pin()
    {
        if (m_buffer)
            ++m_buffer->pins;
    }
    void Release()
    {
        if (m_buffer)
            --m_buffer->pins;
        m_buffer = nullptr;
    }

    PageBuffer* m_buffer = nullptr;
};

// Little-endian field access inside page images.
inline uint16_t LoadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void StoreU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace qx
