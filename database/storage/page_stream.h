// A quick zlib stream for a page image made mostly of repeats (index leaves of sparse record
// sets: keys repeated item after item, runs of one empty chunk image, zero fill), which zlib's
// own deflate spends most of its time setting up for.
//
// The stream is an ordinary zlib stream (RFC 1950: header 78 01, one final deflate block with
// the fixed Huffman codes of RFC 1951, Adler-32 of the image) that any inflate reads back to
// exactly the image; greedy matches up to 258 bytes, found through a small hash of the last
// position of each 4-byte string and by retrying the previous match's distance.
//
// Safe on any thread: nothing is shared.
#pragma once

#include <cstdint>

namespace qx {

// Writes the stream of a size-byte image (size at most 32768) to stream and answers its
// length, or 0 (stream's bytes then unspecified) when it would be longer than limit. stream
// has room for limit + 8 bytes.
uint32_t QuickPageStream(const uint8_t* image, uint32_t size, uint8_t* stream, uint32_t limit);

} // namespace qx
