// The page codec: how a compressed file turns a page image into the zlib stream its slots hold
// and back. Nothing here knows of files or slots' places; every function and object is safe on
// any thread (an inflater is used by one thread at a time).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "database/storage/page_ref.h"

struct z_stream_s;

namespace qx {

inline constexpr uint32_t kCompressedSlotSize = 1280;
inline constexpr uint32_t kSlotStreamRoom = 1278; // stream bytes one slot holds
inline constexpr uint32_t kSlotFirstPart = 1274;  // stream bytes before the overflow offset
inline constexpr uint32_t kOverflowOffsetAt = 1276;
inline constexpr uint32_t kMaxStreamLength = kSlotFirstPart + kCompressedSlotSize; // 2554
// zlib level of the page streams. Any level reads back alike; the fastest keeps the page
// writes of a flush cheap at a file size within a few per cent of the default level's.
inline constexpr int kPageCompressionLevel = 1;

// The zlib stream a compressed file stores for a page image (kPageSize bytes): its length, or 0
// when it does not fit room. A page that the quick stream of page_stream.h fits in one slot
// takes that stream, any other zlib's.
uint32_t CompressPageStream(const uint8_t* image, uint8_t* stream, uint32_t room);

// The stored form of one compressed page as written: u16 stream length, the stream, zeros to
// the end of two slots. The room past two slots lets deflate finish a stream too long to store,
// which is then refused.
struct StoredPage {
    std::array<uint8_t, 4096> bytes;
    // An overflowing page's overflow slot, copied out: the slot's offset is stored over its
    // first four bytes in `bytes`.
    std::array<uint8_t, kCompressedSlotSize> tail;
    uint32_t length; // 0 when compression failed
};

// Compresses a page image into its stored form. Reads only the image, writes only stored.
void CompressStoredPage(const uint8_t* image, StoredPage& stored);

// Reads page streams back: a zlib stream reset for every page, and a buffer for the stored
// form of one page (two slots' worth and more). One per thread that reads pages.
class PageInflater {
public:
    PageInflater();
    ~PageInflater();
    PageInflater(const PageInflater&) = delete;
    PageInflater& operator=(const PageInflater&) = delete;

    // True when the zlib stream inflates to exactly one page image whose checksum matches;
    // with size below kPageSize, when it yields the image's first size bytes (the rest of the
    // stream is left unread and unchecked).
    bool Decompress(const uint8_t* stream, uint32_t length, uint8_t* image,
                    uint32_t size = kPageSize);

    uint8_t* Buffer() { return m_buffer.data(); }

private:
    std::unique_ptr<z_stream_s> m_stream;
    bool m_ready = false;
    std::array<uint8_t, 4096> m_buffer;
};

} // namespace qx
