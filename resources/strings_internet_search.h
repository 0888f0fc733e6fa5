// Ids of the internet search messages (strings_internet_search.inc) that the code names.
#pragma once

namespace qx {

// The search windows.
inline constexpr unsigned kMsgNoMatches = 4133;
inline constexpr unsigned kMsgClearResults = 5206;
inline constexpr unsigned kMsgSavingDatabase = 5208;
inline constexpr unsigned kMsgTerminating = 5209;
inline constexpr unsigned kMsgReady = 33881;

// The PubMed query and download.
inline constexpr unsigned kMsgPubMedIdsOnly = 4134;
inline constexpr unsigned kMsgPubMedIdsAndOnly = 4135;
inline constexpr unsigned kMsgRequestComplete = 5229;
inline constexpr unsigned kMsgSubmitting = 5232;
inline constexpr unsigned kMsgProgress = 5236;
inline constexpr unsigned kMsgRequestingCount = 5237;
inline constexpr unsigned kMsgDownloading = 5238;
inline constexpr unsigned kMsgHttpStatus = 5240;
inline constexpr unsigned kMsgUnreadableAnswer = 5245;
inline constexpr unsigned kMsgServerError = 5246;
inline constexpr unsigned kMsgAnswerTooLarge = 5247;
inline constexpr unsigned kMsgBadAddress = 5987;

} // namespace qx
