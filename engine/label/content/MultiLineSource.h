// The data-source steps the fields of several lines share (the multi-line and rich-text
// fields, Codablock F): a database column's value, and the text it loads (the value itself
// or the text file it names) under the field's paragraph settings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class CLabel;

namespace multisource {

// The paragraph settings a field's text is loaded with; the two records name them alike.
struct Paragraphs {
  int skip = 0, include = 0, limitLineChars = 0, ignoreFormat = 0, maxLineChars = 0;
  template <class Rec>
  static Paragraphs Of(const Rec& r) {
    return {r.paragraphsToSkip, r.paragraphsToInclude, r.limitLineChars, r.ignoreFormat, r.maxLineChars};
  }
};

// The value of a column of a database: the server's answer, above 0 with the value, 0 for
// none; below 0 the error has been shown. *databaseError tells whether it failed.
int RequestColumn(CLabel& label, int database, const char16_t* column, std::u16string& value, int* databaseError);

enum class Loaded { Failed, Nothing, Text };
// The text a value loads: itself (flags bit 0x10) or the text file it names; Failed when the
// file cannot be read, Nothing when it loads no text. *length (may be null) gets the loaded
// length with the terminator.
Loaded LoadText(CLabel& label, int flags, const std::u16string& value, const Paragraphs& paragraphs, int utf8,
                std::u16string& text, std::uint32_t* length = nullptr);

}  // namespace multisource
