/*
 * Keeps the formatting of a text as a row of runs, each holding a length and a format, beside the
 * text itself. A run does not store its position: Extract and AdjustForReplace find one by
 * subtracting run lengths from the front. Edits to the text must therefore be matched by
 * AdjustForReplace, or later runs shift against their characters. Growth goes through SetSize,
 * while Append joins equal formats only where the two arrays meet.
 */
#include "foundation/format_run.h"

#include <algorithm>

#include "foundation/array_sizing.h"
#include <cstring>

namespace qx {

FormatRun::FormatRun(uint16_t style, uint16_t size, const std::string& face, int32_t runLength,
                     uint8_t cs, uint8_t source)
    : length(runLength), styleBits(style), pointSize(size), sourceSet(source), charSet(cs)
{
    SetFaceName(face);
}

bool FormatRun::IsSameFormat(const FormatRun& other) const
{
    // The length is left out on purpose, since Append uses this to decide whether two runs can
    // become one.
    return styleBits == other.styleBits && pointSize == other.pointSize &&
           charSet == other.charSet && sourceSet == other.sourceSet &&
           std::strncmp(faceName, other.faceName, kFaceSize) == 0;
}

bool FormatRun::IsPlain() const
{
    return styleBits == 0 && pointSize == 0 && sourceSet == 0 && charSet == 0 &&
           faceName[0] == '\0';
}

std::string FormatRun::GetFaceName() const
{
    return std::string(faceName, strnlen(faceName, kFaceSize));
}

void FormatRun::SetFaceName(const std::string& face)
{
    std::memset(faceName, 0, kFaceSize);
    // Copies at most kFaceSize - 1 bytes, so a longer name is cut and the last byte stays zero.
    // Clearing first leaves no remains of an earlier name.
    std::memcpy(faceName, face.data(), std::min(face.size(), kFaceSize - 1));
}

void FormatRunArray::SetSize(int count, int growBy)
{
    SetArraySize(m_runs, count, growBy, m_growBy);
}

int FormatRunArray::Add(const FormatRun& run)
{
    const int index = GetSize();
    SetSize(index + 1);
    m_runs.back() = run;
    return index;
}

void FormatRunArray::SetAtGrow(int index, const FormatRun& run)
{
    if (index < 0)
        return;
    if (index >= GetSize())
        SetSize(index + 1);
    (*this)[index] = run;
}

void FormatRunArray::InsertAt(int index, const FormatRun& run, int n)
{
    if (index < 0 || n <= 0)
        return;
    if (index >= GetSize()) {
        // An index past the end also creates the runs between the old end and the index.
        SetSize(index + n);
    } else {
        m_runs.insert(m_runs.begin() + index, static_cast<size_t>(n), FormatRun{});
    }
    std::fill_n(m_runs.begin() + index, n, run);
}

void FormatRunArray::InsertArrayAt(int index, const FormatRunArray& other)
{
    if (other.IsEmpty())
        return;
    const FormatRunArray copy = other; // other may be this array
    // Opens the gap in one step, filled with the first run as a placeholder; the copy below then
    // writes the real runs.
    InsertAt(index, copy[0], copy.GetSize());
    std::copy(copy.m_runs.begin(), copy.m_runs.end(), m_runs.begin() + index);
}

void FormatRunArray::RemoveAt(int index, int n)
{
    if (index < 0 || n <= 0 || index >= GetSize())
        return;
    const int last = std::min(GetSize(), index + n);
    m_runs.erase(m_runs.begin() + index, m_runs.begin() + last);
}

void FormatRunArray::Append(const FormatRunArray& other)
{
    if (other.IsEmpty())
        return;
    // Appending to itself needs a copy: the loop below would chase a size that grows with each
    // Add.
    if (&other == this) {
        const FormatRunArray copy = other;
        Append(copy);
        return;
    }
    int first = 0;
    // Lengths 3 and 4 of the same format become one run of 7.
    if (!IsEmpty() && m_runs.back().IsSameFormat(other[0])) {
        m_runs.back().length += other[0].length;
        first = 1;
    }
    for (int i = first; i < other.GetSize(); ++i)
        Add(other[i]);
}

FormatRunArray FormatRunArray::Extract(int offset, int count) const
{
    FormatRunArray result;
    if (count <= 0 || offset < 0)
        return result;
    int i = 0;
    // An offset on a boundary belongs to the run after it: with lengths 5 and 3, offset 5 starts
    // at the second run.
    while (i < GetSize() && offset >= m_runs[static_cast<size_t>(i)].length) {
        offset -= m_runs[static_cast<size_t>(i)].length;
        ++i;
    }
    for (; i < GetSize() && count > 0; ++i) {
        FormatRun piece = m_runs[static_cast<size_t>(i)];
        // With lengths 5, 3 and 4, Extract(3, 4) takes 2 from the first run and 2 from the second.
        // The offset applies to the first piece only.
        piece.length = std::min(piece.length - offset, count);
        offset = 0;
        count -= piece.length;
        result.Add(piece);
    }
    return result;
}

void FormatRunArray::AdjustForReplace(int start, int removed, int inserted)
{
    if (start < 0 || removed < 0 || inserted < 0)
        return;
    int i = 0;
    int k = start;
    // Text inserted on a boundary takes the format of the run after it; at the very end it takes
    // that of the last run.
    while (i < GetSize() && k >= m_runs[static_cast<size_t>(i)].length) {
        k -= m_runs[static_cast<size_t>(i)].length;
        ++i;
    }
    if (i == GetSize()) {
        // At the end of the text: only an insertion is possible.
        if (inserted > 0) {
            if (IsEmpty())
                Add(FormatRun(0, 0, "", inserted));
            else
                m_runs.back().length += inserted;
        }
        return;
    }
    FormatRun& run = m_runs[static_cast<size_t>(i)];
    const int d = run.length;
    // The first run touched loses its part of the removal and receives all the inserted text. With
    // lengths 5, 3 and 4, start 3, removed 5 and inserted 2, it becomes 5 - 2 + 2 = 5, the second
    // run goes, and 5 and 4 remain.
    run.length = d - std::min(d - k, removed) + inserted;
    // Zero or negative when the removal ends inside this run, so the loop is skipped.
    int toRemove = removed - (d - k);
    // Stays fixed, because erasing a run moves the one after it into this place.
    const int next = i + 1;
    while (toRemove > 0 && next < GetSize()) {
        FormatRun& following = m_runs[static_cast<size_t>(next)];
        if (following.length <= toRemove) {
            toRemove -= following.length;
            RemoveAt(next);
        } else {
            following.length -= toRemove;
            break;
        }
    }
}

// Compares how the runs are cut as well: 3 and 4 of one format do not equal a single run of 7.
bool FormatRunArray::IsEqual(const FormatRunArray& other) const
{
    if (GetSize() != other.GetSize())
        return false;
    for (int i = 0; i < GetSize(); ++i) {
        if ((*this)[i].length != other[i].length || !(*this)[i].IsSameFormat(other[i]))
            return false;
    }
    return true;
}

int64_t FormatRunArray::TotalLength() const
{
    // Summed in 64 bits, since many 32-bit lengths together can exceed an int.
    int64_t total = 0;
    for (const FormatRun& run : m_runs)
        total += run.length;
    return total;
}

} // namespace qx
