// ORing a record set's packed chunk (record_set.h) straight into a chunk, for unions of many
// stored sets that would otherwise unpack each chunk and OR it in a second pass.
#pragma once

#include <cstdint>

#include "database/record_set.h"

namespace qx {

// ORs `length` packed bytes into chunk; false when they do not make exactly one chunk (the
// chunk may then hold part of them). Runs of zero bytes are passed over.
bool OrPackedRecordChunk(const uint8_t* packed, int length, RecordSet::Chunk& chunk);

} // namespace qx
