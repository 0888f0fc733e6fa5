// Adapters that let plain archived values (record sets, stop lists, sort definitions,
// options) be stored as objects of the key kinds, which store and load CObjects.
#pragma once

#include <utility>

#include "platform/archive.h"
#include "platform/object.h"

namespace qx {

// Owns a value; the key kinds load into a fresh one, so a failed load leaves the caller's
// value untouched.
template <class T> class ArchivedValue : public CObject {
public:
    ArchivedValue() = default;
    explicit ArchivedValue(T v) : value(std::move(v)) {}
    void Serialize(CArchive& ar) override { value.Serialize(ar); }
    T value{};
};

// Stores a value in place (not owned); never used for loading.
template <class T> class ArchivedRef : public CObject {
public:
    explicit ArchivedRef(T& v) : m_value(v) {}
    void Serialize(CArchive& ar) override { m_value.Serialize(ar); }

private:
    T& m_value;
};

} // namespace qx
