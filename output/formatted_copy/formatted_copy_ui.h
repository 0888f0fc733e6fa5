// The record lists' formatted copies: Copy Formatted Records and Copy In-text Citations put an
// RTF document and the same text unformatted on the clipboard together (rtf_clipboard_ui.h).
// The caller has read the database's settings for formatted copies and opened their output
// style.
//
// A copy that cannot be made leaves the clipboard as it was: Stop, an order that cannot be
// prepared (reported, IDS_COPY_FORMATTED_FAILED, as is a style that cannot be opened), an exception
// (reported) or a clipboard that will not open (reported, IDS_CLIPBOARD_UNAVAILABLE).
#pragma once

#include <functional>

#include "output/formatted_copy/copy_formatted.h"

class wxDataObject;
class wxDataObjectComposite;

namespace qx {

// Gives the clipboard a data object (taking it); false when the clipboard could not be opened.
// The program's is wxTheClipboard; tests may install their own (null: the default again).
using ClipboardWriter = std::function<bool(wxDataObject* data)>;
void SetClipboardWriter(ClipboardWriter writer);

// Puts the blocks (each without its zero byte, the text as UTF-8) on the clipboard; false after
// message IDS_CLIPBOARD_UNAVAILABLE when the clipboard could not be opened.
bool PutBlocksOnClipboard(const ClipboardBlocks& blocks);
// Adds the blocks' RTF and text formats to `composite` as PutBlocksOnClipboard gives them.
void AddBlocks(wxDataObjectComposite& composite, const ClipboardBlocks& blocks);

// The formatted references of `records` as Copy Formatted Records makes them (the database's
// copy special settings and style), with its progress and Stop, but saying nothing when they
// cannot be made: false then, `blocks` untouched.
bool BuildFormattedCopy(DBDocument& doc, const RecordSet& records, const CitationLayout& layout,
                        COutputStyleDoc& style, ClipboardBlocks& blocks);

// True when the records went to the clipboard.
bool CopyFormattedRecords(DBDocument& doc, const RecordSet& records, const CitationLayout& layout,
                          COutputStyleDoc& style);
bool CopyInTextCitations(DBDocument& doc, const RecordSet& records, const CitationLayout& layout,
                         COutputStyleDoc& style);

} // namespace qx
