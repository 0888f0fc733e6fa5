// SetSize of the framework's growable arrays, over std::vector: new elements are
// value-initialised (zero-filled runs, empty strings), 0 frees the buffer, and growth reserves
// the larger of the new size and capacity + grow-by. With grow-by 0 the vector grows in its
// own amortised steps, so appending one element at a time stays linear.
#pragma once

#include <algorithm>
#include <vector>

namespace qx {

// growBy -1 keeps storedGrowBy; any other value replaces it.
template <typename T>
void SetArraySize(std::vector<T>& elements, int count, int growBy, int& storedGrowBy)
{
    if (growBy != -1)
        storedGrowBy = growBy;
    if (count <= 0) {
        elements.clear();
        elements.shrink_to_fit();
        return;
    }
    const size_t n = static_cast<size_t>(count);
    if (n > elements.capacity() && storedGrowBy > 0)
        elements.reserve(std::max(n, elements.capacity() + static_cast<size_t>(storedGrowBy)));
    elements.resize(n);
}

} // namespace qx
