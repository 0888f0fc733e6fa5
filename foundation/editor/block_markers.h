// Upkeep of the editor's block-marker list: the opening and closing block-comment delimiters of
// the text in text order, paired so that the text between a pair is coloured as a comment even
// when only one line is tokenised again.
//
// Pairing (`link`): for a pair from opener index o to closer index c, markers o..c-1 hold
// 1, 2, ... (their distance from o plus 1) and the closer holds c - o; 0 is unpaired. Pairs
// are made only when the closer starts less than kMaxBlockPairSpan characters after the
// opener; the first opener wins; an opener left open at the end is unpaired.
#pragma once

#include <functional>

#include "foundation/editor/formater.h"
#include "foundation/editor/text_model.h"

namespace qx {

inline constexpr KxPos kMaxBlockPairSpan = 1024;

// Recolours from..to (called by LinkBlockMarkers when pairing changes what is a comment).
using KxRecolourFn = std::function<void(KxPos from, KxPos to)>;
// Scans from..to of the text and answers its markers (positions in the whole text).
using KxRescanFn = std::function<KxBlockMarkerList(KxPos from, KxPos to)>;

// The list after from..to was deleted (deleted) or inserted: markers touching a deletion go,
// a marker split by an insertion goes, later ones shift. Then the whole lines around the
// change (rescanFrom..rescanTo, already in the new text) are scanned again and merged in;
// markers inside that span that the scan no longer finds are dropped.
void UpdateBlockMarkers(KxBlockMarkerList& markers, bool deleted, KxPos start, KxPos end,
                        KxPos rescanFrom, KxPos rescanTo, const KxRescanFn& rescan);

// Pairs the list again. With a recolour function, spans whose comment state changed are
// recoloured (in pieces of at most kMaxBlockPairSpan characters).
void LinkBlockMarkers(KxBlockMarkerList& markers, const KxRecolourFn& recolour = {});

// Blanks (as spaces) the characters of every unpaired marker lying wholly inside
// base..base+length of the 16-bit text, so a lone delimiter does not swallow the rest.
void BlankUnpairedMarkers(const KxBlockMarkerList& markers, KxPos base, std::u16string& text);

// Forces the comment flag on the characters between paired markers, for the flags of
// base..base+flags.size().
void ForcePairedComments(const KxBlockMarkerList& markers, KxPos base,
                         std::vector<std::uint16_t>& flags);

} // namespace qx
