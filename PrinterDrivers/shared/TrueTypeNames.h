// The family and style of a TrueType face from its name table, read within the bounds of the
// file: every offset, count and length is checked against the file before it is used, so a
// damaged or hostile font file is skipped rather than read past its end.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

struct TrueTypeFaceNames {
  std::string family;  // ANSI code page, at most 149 characters
  std::string style;   // at most 179 characters
  bool bold = false;    // the style holds "BOLD" (any case)
  bool italic = false;  // the style holds "ITALIC" (any case)
};

inline constexpr std::size_t kFontFamilyChars = 149;
inline constexpr std::size_t kFontStyleChars = 179;
inline constexpr std::uint32_t kFontFamilyBytes = 200;  // a longer family record is refused

// Reads `length` bytes at `offset` of the file; false when they are not all there.
using TrueTypeReader = std::function<bool(std::uint32_t offset, void* out, std::uint32_t length)>;

// The face names of a single TrueType face (version 0x00010000). The family record chosen
// is the Windows Unicode one in US English, else another Windows or Unicode one, else the
// Macintosh Roman one; the style is the record of name 2 on the same platform, encoding
// and language (none: no style). Nothing for a file without a usable family.
std::optional<TrueTypeFaceNames> ReadTrueTypeFaceNames(const TrueTypeReader& read);
std::optional<TrueTypeFaceNames> ReadTrueTypeFaceNames(std::span<const std::uint8_t> file);
