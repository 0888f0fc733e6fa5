// Adler32: zlib's Adler-32 checksum, with a vector path where the processor has one: zlib's own
// takes about a microsecond a page, which every page read and write pays.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qx {

// The checksum of size bytes continued from adler (1 to start), as zlib's adler32() gives.
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

// The same by zlib's plain loop: the reference the vector path is held to.
uint32_t PlainAdler32(const uint8_t* data, size_t size, uint32_t adler = 1);

} // namespace qx
