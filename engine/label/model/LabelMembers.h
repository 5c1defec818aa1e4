// The per-label objects that work on a label and reach back through it. Each is given the
// label and its data block; the ones built here are still empty and grow with the parts
// of the label that use them.
#pragma once
#include <cstdint>
#include <string>

#include "platform/memory/GlobalMem.h"

class CLabel;
struct tagLABEL_DATA;

class CLabelMember {
 public:
  CLabelMember(CLabel* label, tagLABEL_DATA* data) : label_(label), data_(data) {}
  virtual ~CLabelMember() = default;
  CLabelMember(const CLabelMember&) = delete;
  CLabelMember& operator=(const CLabelMember&) = delete;

 protected:
  CLabel* label_;
  tagLABEL_DATA* data_;
};

// Multi-line text from database values and text files, cut to paragraphs, re-flowed and
// wrapped with the font tags kept and not counted (engine/fields/MultiLineData.cpp).
class CMultiLineData : public CLabelMember {
 public:
  using CLabelMember::CLabelMember;
  // Flags bit 0x10: the value is the text; else it names a text file (".TXT" added when it
  // has no extension, the main data folder when it has no folder). Null when the file
  // cannot be read or memory fails.
  plat::HGLOBAL FillMemFromDBfieldOrDBfile(int flags, const char16_t* value, int paragraphsToSkip,
                                           int paragraphsToInclude, int limitLineChars, int ignoreFormat,
                                           int maxLineChars, int utf8);
  plat::HGLOBAL FormatMultiText(const char16_t* text, int paragraphsToSkip, int paragraphsToInclude,
                                int limitLineChars, int ignoreFormat, int maxLineChars);
  // A new block with the zero-terminated UTF-8 text widened; null when that gives nothing
  // or memory fails. The second argument is not used.
  static plat::HGLOBAL ConvertDataFromUTF_8ToUnicode(const char* text, int unused);
  // The length of a height tag at the start of the text, or 0; *height its points in
  // tenths of a millimetre.
  static int DecodeFontSizeTag(const char16_t* text, int* height);
  static int CheckIfStringStartsWithFontTag(const char16_t* text);
  static int CheckIfStringStartsWithThisTag(const char16_t* text, const char16_t* tag);
  // The next line from *position (push-back store first); 0 at the end of the text.
  int sgetLine(const char16_t** position, std::u16string& line, int lineLimit, int ignoreFormat);
  // The next character (push-back store first); 0xFFFF at the end.
  char16_t sGetNextFileChar(const char16_t** position);
  // The produced length plus 1 of the last load or format; 0 when nothing was produced.
  std::uint32_t LoadedLength() const { return loadedLength_; }

  static constexpr int kPushBackChars = 2000;
  static constexpr int kMaxLineChars = 250;

 private:
  void PushBack(char16_t c);
  char16_t Peek(const char16_t* position, std::size_t index) const;
  // The upcoming text (push-back store, then the source) when it starts with "<".
  std::u16string Lookahead(const char16_t* position) const;

  std::uint32_t loadedLength_ = 0;
  std::uint32_t pushCount_ = 0;
  char16_t pushStore_[kPushBackChars] = {};
};
