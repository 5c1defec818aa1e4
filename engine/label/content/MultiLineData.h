// The multi-line data source of a label: database values and text files made into the text
// of multi-line fields, and the UTF-8 conversion the single-line text fields use too.
#pragma once
#include <cstdint>
#include <string>

#include "engine/label/model/LabelMembers.h"
#include "platform/memory/GlobalMem.h"

// Characters of the column name and of the text file name of a multi-line data source.
constexpr int kMtDbNameChars = 260;
constexpr int kMtFileNameChars = 260;

// The database set-up record exchanged with the multi-line data dialog (CField::GetDBData
// and SetDBData).
struct tagMULTILINE_DB {
  std::uint8_t databaseNumber;
  char16_t dbFieldName[kMtDbNameChars];
  char16_t* textFileName;  // the field's own buffer (kMtFileNameChars)
  std::uint8_t flags;
  std::uint8_t paragraphsToInclude;
  std::uint8_t paragraphsToSkip;
  std::uint8_t limitLineChars;
  std::uint8_t ignoreFormat;
  std::uint16_t maxLineChars;
  std::uint32_t ansiFlag;
};

// Multi-line text from database values and text files, cut to paragraphs, re-flowed and
// wrapped with the font tags kept and not counted.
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
