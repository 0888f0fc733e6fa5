// Test helpers: an object's archive form as bytes, and an object loaded from bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/archive.h"
#include "platform/file.h"

namespace qx::test {

// `object.Serialize` into a storing archive over memory; answers the bytes written.
template <class T>
std::vector<uint8_t> StoreToBytes(T& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.Bytes();
}

// `object.Serialize` from a loading archive over `bytes`; its exceptions pass through.
template <class T>
void LoadFromBytes(T& object, const std::vector<uint8_t>& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

}  // namespace qx::test
