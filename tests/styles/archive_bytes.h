// Test helpers: archive something into bytes, or load it from bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/styled_string_archive.h"
#include "platform/archive.h"
#include "platform/file.h"

namespace qx::test {

using Bytes = std::vector<std::uint8_t>;

// The bytes that `write(CArchive&)` stores.
template <class Write> Bytes StoreBytes(Write write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.Detach();
}

// Runs `read(CArchive&)` over the bytes; answers the number of bytes left unread.
template <class Read> std::size_t LoadBytes(const Bytes& bytes, Read read)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    read(ar);
    const std::size_t left = static_cast<std::size_t>(ar.BytesLeft());
    ar.Close();
    return left;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// An archived string shorter than 255 bytes.
inline Bytes String(const std::string& text)
{
    Bytes bytes(1 + text.size());
    bytes[0] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
}

// An archived styled string of plain text (one plain run, none when empty).
inline Bytes PlainStyled(const std::string& text)
{
    Bytes bytes = String(text);
    if (text.empty())
        bytes.insert(bytes.end(), {0x01, 0x00, 0x00});
    else
        bytes.insert(bytes.end(), {0x00, static_cast<std::uint8_t>(text.size()), 0x00});
    return bytes;
}

} // namespace qx::test
