// KxColouring: the editor's syntax colouring over its text model. Characters get one of ten
// colour classes (colour_classes.h) from the token flags the formater reports; after each edit
// only the whole lines around the change are coloured again, and block-comment pairs (the
// marker list, block_markers.h) colour the text between them as comment.
//
// Keyword case: a word whose flags hold a bit of kKeywordCaseMask is brought to the formater's
// canonical case once the caret has left it. While the caret stands inside the word or at its
// end the word is the pending keyword and keeps its case as typed. The correction replaces the
// word only when its case changes, and takes no undo step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/editor/block_markers.h"
#include "foundation/editor/colour_classes.h"
#include "foundation/editor/formater.h"
#include "foundation/editor/text_model.h"

namespace qx {

// Colouring past this many characters is "large": plain first, only non-plain runs after, and
// no keyword case.
inline constexpr KxPos kLargeColourRange = 1536;

struct KxColourRun {
    KxPos start = 0;
    KxPos length = 0;
    int colourClass = 0;
    std::uint16_t flags = 0;
    bool operator==(const KxColourRun&) const = default;
};

// The word under the caret whose case correction waits.
struct KxPendingKeyword {
    KxRange range{-1, -1};
    std::uint16_t flags = 0;
    bool Active() const { return range.start >= 0; }
};

// The token flags of the text start..start+text.size() as colouring sees them: unpaired markers
// blanked, paired markers forcing the comment flag. Empty without a formater.
std::vector<std::uint16_t> ColourFlags(CKxFormater* formater, std::string_view text, KxPos start,
                                       const KxBlockMarkerList& markers);
// Cuts flags into runs of equal flags, positions from `start`.
std::vector<KxColourRun> CutColourRuns(const std::vector<std::uint16_t>& flags, KxPos start);

// The RTF stream of a whole text, coloured with the classes: the colour table, then at each
// change of flags "\cf<n>\b|\b0\i |\i0 ", escapes for \ { }, "\r\n\par " for each line break,
// "\tab " for a tab, bytes above 0x7F unchanged; ends with "\r\n\par }" (paragraphEnd) or "}".
// With a marker list, it is filled from the text and paired first. Empty without a formater.
std::string BuildColourRtf(std::string_view text, bool paragraphEnd, CKxFormater* formater,
                           const KxColorClasses& classes, KxBlockMarkerList* markers);

class KxColouring {
public:
    explicit KxColouring(KxTextModel& model) : m_model(model) {}

    void SetFormater(CKxFormater* formater) { m_formater = formater; }
    void SetColouringOn(bool on) { m_on = on; }
    bool ColouringOn() const { return m_on; }
    void SetKeywordCase(bool on) { m_keywordCase = on; }
    bool KeywordCase() const { return m_keywordCase; }
    // Multi-line commands switch range colouring off while they run.
    void SetBulkEdit(bool on) { m_bulkEdit = on; }

    // The whole text was replaced: markers rebuilt (none with colouring off) and the whole
    // text coloured, without keyword case.
    void ColourAll();
    // Colours start..end-1. A keyword run holding the model's empty caret (or ending at it)
    // becomes the pending keyword; other keyword runs get their canonical case.
    void ColourRange(KxPos start, KxPos end);
    // Colours the whole lines holding a and b.
    void ColourLines(KxPos a, KxPos b);

    // Marker upkeep after a change (see block_markers.h); LinkMarkers recolours what the
    // pairing changed.
    void UpdateMarkers(bool deleted, KxPos start, KxPos end);
    void LinkMarkers(bool recolour);
    const KxBlockMarkerList& Markers() const { return m_markers; }

    // The selection moved: when it leaves the pending keyword, that word is coloured again
    // (and its case corrected).
    void SelectionChanged(KxRange selection);
    const KxPendingKeyword& PendingKeyword() const { return m_pending; }

private:
    void ApplyKeywordCase(const KxColourRun& run);

    KxTextModel& m_model;
    CKxFormater* m_formater = nullptr;
    bool m_on = true;
    bool m_keywordCase = true;
    bool m_bulkEdit = false;
    KxBlockMarkerList m_markers;
    KxPendingKeyword m_pending;
};

} // namespace qx
