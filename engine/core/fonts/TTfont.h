// TrueType fonts of the engine: the process-wide list of installed faces, one entry per face
// and character set it covers (names prefixed "::%02x" with the character set), and each
// label's font object that resolves short names, creates field fonts and measures texts.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/GdiTypes.h"

class IGraphicsLabel;

constexpr int kFontSlotChars = 200;       // terminator included
constexpr int kFontSlotCapacity = 20010;  // slots the list has room for
constexpr int kFontNameLimit = 20000;     // the enumeration stops at this many names

struct CharsetRow {
  DWORD bit;  // in the OS/2 table's ulCodePageRange1
  const char16_t* name;
  int charset;
};
// In the order character sets are listed.
extern const CharsetRow kCharsetTable[15];

class CTTfontCommon {
 public:
  CTTfontCommon() = default;
  virtual ~CTTfontCommon() = default;

  int OpenFonts();
  int FreeBuffers();
  // The name slots (each kFontSlotChars wide) and their number.
  const char16_t* GetTrueTypeFontnameBuffer(int* count) const;
  int ClsFontCallBack(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD fontType);
  static std::u16string GetNameFromCodePage(int charset);
  static int GetCodePageFromName(const std::u16string& name);
  static HFONT TTCreateDummyFont(const std::u16string& face, int size);

  // Adds names directly (tests, and hosts that keep their own list); the list then sorts.
  void SetNamesForTest(const std::vector<std::u16string>& names);
  std::u16string Slot(int i) const;

 private:
  void Sort();
  bool open_ = false;
  int count_ = 0;
  int readCharsets1_ = 0, readCharsets2_ = 0;
  std::vector<char16_t> slots_;
};

class CTTfont {
 public:
  CTTfont(IGraphicsLabel* label, const CTTfontCommon* common);
  virtual ~CTTfont() = default;

  void TTfontEntry();
  void TTfontExit() { entered_ = 0; }

  // Result: the character set of a prefixed short name, else -1; `full` gets the full name.
  int ttFullNameFromShortAndCheck(std::u16string* full, const char* shortName12, BYTE checksum, bool utf8);
  static int matchTTfontName(const std::string& shortName, const std::string& listed);
  static BYTE MakeTTfontChecksum(const std::string& name);

  HFONT ttFieldFont(const std::u16string& face, WORD width, WORD height, WORD style, int quarterTurns, int, int,
                    bool defaultWidth);
  HFONT ttOneDegreeFont(const std::u16string& face, int width, int height, bool bold, bool italic, bool underline,
                        int degrees);
  void ttFieldCharStep(HDC dc, const std::u16string& face, WORD width, WORD height, WORD style, SIZE* out,
                       std::u16string_view text, int spacing, int quarterTurns, bool defaultWidth);
  int GetLogicalScreenResolution();
  // In the context's selected font, or in `font` when given.
  static void ttStringLength(HDC dc, SIZE* out, std::u16string_view text, int spacing, WORD height,
                             const LOGFONTW* font = nullptr);
  static DWORD ttTextFieldWidth(HDC dc, int spacing, int, const char16_t* text, int count,
                                const LOGFONTW* font = nullptr);
  static void ttGetPrinterFontSize(SIZE* out, const std::u16string& face, WORD width, WORD height);

  int GetDefaultCharset();
  // The default character set for a user's country calling code (allow: AllowFontCharsets).
  static int DefaultCharsetForCountry(bool allow, int countryCode);
  int GetCharSetFromName(std::u16string_view name);
  // What a driver is asked of a field's TrueType face: the character set it is told first
  // (the answer), and in `request` the face without its "::cc" prefix (as `face` is left),
  // then the inverse flag and the style's two bytes between nulls.
  int DriverFontRequest(std::u16string& face, char16_t inverse, int style, std::u16string& request);
  // The characters the request has beyond its face.
  static constexpr std::size_t kRequestTail = 5;
  // The same request written into `out`, which holds the face and kRequestTail characters
  // more: its length; the character set in `charset`.
  std::size_t WriteDriverFontRequest(std::u16string_view face, char16_t inverse, int style, char16_t* out,
                                     int& charset);
  static std::u16string StripOffCodePageInfo(const std::u16string& name);
  // The character set of a leading "::" and two hexadecimal digits (either case); -1 without.
  static int PrefixCharset(std::u16string_view name);
  // "::%02x" of the character set, then the face.
  static std::u16string PrefixCodePageInfo(int charset, std::u16string_view face);
  static std::u16string MakeDisplayableFontName(const std::u16string& name);
  static std::u16string CopyCodePageNameFromComboString(const std::u16string& text);
  static std::u16string StripOffCountryInParenthesis(const std::u16string& text);
  static std::u16string StripOffAtChar(const std::u16string& text, char16_t c);
  static int IsStringIn(const std::u16string& text, const std::u16string& searched);
  int EnumFontNames(std::u16string* face, int index) const;
  int EnumCharacterSetsForGivenFont(const std::u16string& face, int* charset, std::u16string* name, int start) const;

 private:
  // The logical font of ttFieldFont.
  LOGFONTW FieldLogFont(const std::u16string& face, WORD width, WORD height, WORD style, int quarterTurns,
                        bool defaultWidth);
  IGraphicsLabel* label_;
  const CTTfontCommon* common_;
  const char16_t* slots_ = nullptr;
  int count_ = 0;
  int entered_ = 0;
  // One-entry resolution cache, kept per label: labels of parallel sessions never share it.
  struct Cache {
    bool valid = false;
    std::string shortName;
    BYTE checksum = 0;
    std::u16string full;
    int result = -1;
  } cache_;
};
