// Test helpers for byte-exact archive checks.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/archive.h"
#include "platform/file.h"

namespace qx::test {

using Bytes = std::vector<uint8_t>;

// The bytes `write` stores into a fresh in-memory archive.
inline Bytes StoredBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.Bytes();
}

inline Bytes Hex(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

// `object.Serialize` into a fresh in-memory archive.
template <class T> Bytes StoreToBytes(T& object)
{
    return StoredBytes([&object](CArchive& ar) { object.Serialize(ar); });
}

// `object.Serialize` from an archive over `bytes`; its exceptions pass through.
template <class T> void LoadFromBytes(T& object, const Bytes& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

// The bytes a copy of `object` stores, so temporaries can be given.
template <class T> Bytes Stored(T object)
{
    return StoreToBytes(object);
}

// A fresh T loaded from `bytes`; its exceptions pass through.
template <class T> T Loaded(const Bytes& bytes)
{
    T object;
    LoadFromBytes(object, bytes);
    return object;
}

} // namespace qx::test
