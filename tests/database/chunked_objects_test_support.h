// Test objects for the key kinds: raw images of any length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/object.h"

namespace qx::test {

// Its image is its bytes; loading takes every byte of the image.
struct Blob : CObject {
    Blob() = default;
    explicit Blob(size_t size, uint8_t seed = 0) : bytes(size)
    {
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(seed + i * 13);
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.Write(bytes.data(), bytes.size());
        } else {
            bytes.resize(static_cast<size_t>(ar.BytesLeft()));
            ar.ReadExact(bytes.data(), bytes.size());
        }
    }
    std::vector<uint8_t> bytes;
};

// A text in the archive's string form: loading stops at its own length, so a stale tail of
// an earlier image is ignored.
struct Note : CObject {
    Note() = default;
    explicit Note(std::string t) : text(std::move(t)) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << text;
        else
            ar >> text;
    }
    std::string text = "constructed";
};

} // namespace qx::test
