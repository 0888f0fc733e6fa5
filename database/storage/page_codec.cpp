#include "database/storage/page_codec.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "database/storage/page_stream.h"
#include "platform/adler32.h"

namespace qx {
namespace {

// What the quick stream may write past its limit.
constexpr uint32_t kQuickSlack = 8;

// A zlib stream reset for every page: compress() would allocate and free the deflate state
// per page. One per thread that compresses pages.
class PageDeflater {
public:
    PageDeflater(int strategy, int windowBits, int memLevel)
    {
        m_ready = deflateInit2(&m_stream, kPageCompressionLevel, Z_DEFLATED, windowBits, memLevel,
                               strategy) == Z_OK;
    }
    ~PageDeflater() { deflateEnd(&m_stream); }
    PageDeflater(const PageDeflater&) = delete;
    PageDeflater& operator=(const PageDeflater&) = delete;

    // The stream's length, or 0 when compression fails or the stream passes room.
    uint32_t Compress(const uint8_t* image, uint8_t* stream, uint32_t room)
    {
        if (!m_ready || deflateReset(&m_stream) != Z_OK)
            return 0;
        m_stream.next_in = const_cast<uint8_t*>(image);
        m_stream.avail_in = kPageSize;
        m_stream.next_out = stream;
        m_stream.avail_out = room;
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            return 0;
        return static_cast<uint32_t>(m_stream.total_out);
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace

uint32_t CompressPageStream(const uint8_t* image, uint8_t* stream, uint32_t room)
{
    // Most pages (index leaves of keys and empty chunks) are mostly repeats: the quick stream
    // takes about a tenth of deflate's time over them, and is kept only when it fits one slot.
    const uint32_t quickLimit = std::min(kSlotStreamRoom, room - std::min(room, kQuickSlack));
    if (const uint32_t length = QuickPageStream(image, kPageSize, stream, quickLimit))
        return length;
    // Fixed Huffman codes inflate in about 60% of the time of dynamic ones, since no code
    // tables are built per page, and nearly every page still fits one slot with them; a 2 KB
    // window and a small hash table suit a 2 KB page, in a state of about 20 KB a thread. A
    // page they would push past its slot takes the level's default stream, so no page takes
    // more slots than it would with that one.
    thread_local PageDeflater fixed(Z_FIXED, 11, 4);
    const uint32_t length = fixed.Compress(image, stream, room);
    if (length != 0 && length <= kSlotStreamRoom)
        return length;
    thread_local PageDeflater dynamic(Z_DEFAULT_STRATEGY, MAX_WBITS, 8);
    return dynamic.Compress(image, stream, room);
}

void CompressStoredPage(const uint8_t* image, StoredPage& stored)
{
    stored.length = CompressPageStream(image, stored.bytes.data() + 2,
                                       static_cast<uint32_t>(stored.bytes.size() - 2));
    if (stored.length > kMaxStreamLength)
        stored.length = 0;
    // Zeros after the stream, also over what a longer refused attempt left there.
    std::memset(stored.bytes.data() + 2 + stored.length, 0,
                stored.bytes.size() - 2 - stored.length);
    StoreU16(stored.bytes.data(), static_cast<uint16_t>(stored.length));
}

// Raw deflate: the stream's zlib header and checksum are checked here, the checksum with the
// faster Adler32.
PageInflater::PageInflater() : m_stream(std::make_unique<z_stream>())
{
    m_ready = inflateInit2(m_stream.get(), -MAX_WBITS) == Z_OK;
}

PageInflater::~PageInflater()
{
    inflateEnd(m_stream.get());
}

bool PageInflater::Decompress(const uint8_t* stream, uint32_t length, uint8_t* image, uint32_t size)
{
    z_stream& zs = *m_stream;
    // What zlib's own inflate demands of the header: deflate with at most a 32 KB window,
    // the check bits right, no preset dictionary.
    if (!m_ready || length < 2 || (stream[0] & 0x0F) != Z_DEFLATED || (stream[0] >> 4) > 7 ||
        (stream[0] << 8 | stream[1]) % 31 != 0 || (stream[1] & 0x20) != 0 ||
        inflateReset(&zs) != Z_OK)
        return false;
    zs.next_in = const_cast<uint8_t*>(stream + 2);
    zs.avail_in = length - 2;
    zs.next_out = image;
    zs.avail_out = size;
    if (size < kPageSize) {
        const int result = inflate(&zs, Z_SYNC_FLUSH);
        return (result == Z_OK || result == Z_STREAM_END) && zs.avail_out == 0;
    }
    if (inflate(&zs, Z_FINISH) != Z_STREAM_END || zs.total_out != kPageSize || zs.avail_in < 4)
        return false;
    const uint8_t* check = zs.next_in;
    const uint32_t stored =
        uint32_t{check[0]} << 24 | uint32_t{check[1]} << 16 | uint32_t{check[2]} << 8 | check[3];
    return stored == Adler32(image, kPageSize);
}

} // namespace qx
