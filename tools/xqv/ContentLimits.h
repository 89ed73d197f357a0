// The bounds xqv keeps while it reads a page's drawing for its images: on
// the bytes it decodes and holds, on how deep things nest, and on how much
// one page may make it repeat. Each is far past what a real document needs;
// together they make a hostile file cost seconds and a bounded amount of
// memory, never a crash or hours.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xqv_tool::limits {

// Decoded bytes, as the plugin bounds each stream's data: a page's content
// streams together; a form's content with the content drawing it; an inline
// image's data once its filters are undone.
constexpr std::size_t kMostDecodedBytes = std::size_t{256} << 20;
constexpr const char *kMostDecodedText = "256 MiB";

// Graphics states saved by q and not yet restored by Q. Deeper ones are
// counted (so that their Q's match) but not saved.
constexpr std::size_t kDeepestSavedStates = std::size_t{1} << 16;

// Colour spaces inside colour spaces (an Indexed space's base, and so on).
constexpr int kDeepestColourSpaces = 8;

// An image's width or height: what a PDF integer holds, as pdfimages takes it.
constexpr std::int64_t kLargestImageSide = INT32_MAX;

// What one page may make xqv repeat: forms drawn (each use, however many
// times the same form is drawn), forms read (a form is read again only over
// other resources), and images listed.
constexpr std::size_t kMostFormsDrawn = std::size_t{1} << 20;
constexpr std::size_t kMostFormsRead = std::size_t{1} << 14;
constexpr std::size_t kMostImageUses = std::size_t{1} << 20;

// Content one page may make xqv read (decode and scan), its own and its
// forms' (a form is read again when what it found could not be kept).
constexpr std::size_t kMostBytesRead = std::size_t{1} << 30;
constexpr const char *kMostBytesReadText = "1 GiB";

// Characters of one page read for its text (a dense page shows a few
// thousand); past them the page's text is not read further.
constexpr std::size_t kMostCharacters = std::size_t{1} << 20;
constexpr const char *kMostCharactersText = "1,048,576";

// Findings of forms kept for their next use: the inline images' bytes.
constexpr std::size_t kMostKeptInlineBytes = std::size_t{64} << 20;

}  // namespace xqv_tool::limits
