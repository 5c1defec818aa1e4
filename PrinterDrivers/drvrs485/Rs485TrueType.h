// The labeller's TrueType fonts: the font files on this computer (fontconfig's folders
// walked for "*.tt?"), the fonts each labeller reports holding, the commands that list,
// send and delete them, and the "Available fonts" list of the TTFONTS dialog.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/shared/FontFiles.h"

// The "*.tt?" files (any case) directly in each folder, each once, in folder then name order.
std::vector<std::string> Rs485FontFolderFiles(const std::vector<std::string>& folders);
// Fontconfig's font folders, walked as above into a font file list.
FontFileList* Rs485CreateFontFileList();

// The labeller's list reply: words between commas or blanks; a word in double quotes runs to
// its closing quote (a backslash keeps the next character); "=" or an empty word (two
// commas) ends the list. At most 100 names.
inline constexpr std::size_t kRs485MaxPrinterFonts = 100, kRs485FontNameChars = 100;
std::vector<std::string> ParseRs485FontListReply(std::string_view reply);

// The fonts of one labeller port. The four built-in faces come first, marked "^".
struct Rs485PrinterFontSlot {
  bool used = false;
  std::uint32_t created = 0, lastUse = 0;  // tick count
  std::string port;
  std::vector<std::string> names;
};
inline constexpr int kRs485FontSlots = 30;
inline constexpr const char* kRs485BuiltInFonts[] = {"^Arial", "^Times New Roman", "^Courier New", "^Tahoma"};
using Rs485PrinterFonts = std::array<Rs485PrinterFontSlot, kRs485FontSlots>;
// The slot filled with the built-in faces and the reported names.
void FillRs485FontSlot(Rs485PrinterFontSlot& slot, const std::string& port, const std::vector<std::string>& reported,
                       std::uint32_t now);
// A built-in face matches its name in any capitals; a reported file only when the font file
// list has that file and its family is the face name exactly.
bool Rs485SlotHasFont(const Rs485PrinterFontSlot& slot, const FontFileList* files, std::string_view face);

// The commands, each after ESC: the list (a command line), delete one or all (command lines),
// and the download header ended by CR alone, which the file's bytes follow.
inline constexpr const char* kRs485ListFontsCommand = "?NAME_FONT_TTF";
inline constexpr const char* kRs485DeleteAllFontsCommand = "F,0,\"*\"";
std::string Rs485DeleteFontCommand(std::string_view name);
std::string Rs485DownloadFontHeader(std::string_view fileName, std::uint32_t size);

// The "Available fonts" list: every file of the list with a family other than the three
// built-in faces the labeller always has (Tahoma files are listed). An item is the family,
// and a TAB and the style when the family has more than one file or the file is bold or
// italic. words(n): the session's text n (2214 normal, 2215 bold, 2216 italic).
struct Rs485AvailableFont {
  FontFileEntry file;
  std::string item;
  bool styled = false;
};
std::vector<Rs485AvailableFont> Rs485AvailableFonts(const FontFileList* files,
                                                    const std::function<std::string(int)>& words);
// "Send to printer" needs items of one family (the text before the TAB, any capitals).
bool Rs485OneFamily(const std::vector<std::string>& items);

// What the TTFONTS dialog asks of the driver, on the session's print port.
struct Rs485State;
struct Rs485FontOps {
  bool (*open)(Rs485State& z);  // with the settings line read for service
  void (*close)(Rs485State& z);
  // The labeller's list on the open port; empty when it does not answer.
  std::vector<std::string> (*list)(Rs485State& z);
  // The file sent in pieces of 512 bytes; progress(sent) after each, false to stop there.
  bool (*download)(Rs485State& z, const FontFileEntry& file, const std::function<bool(std::uint32_t sent)>& progress);
  bool (*remove)(Rs485State& z, const std::string& name);
  bool (*removeAll)(Rs485State& z);
  const FontFileList* (*files)(Rs485State& z);
  // Every labeller's list forgotten: the next check asks again.
  void (*forget)(Rs485State& z);
  // The pause between the dialog's steps (none with "ND").
  void (*pause)(Rs485State& z, unsigned ms);
  // The labeller on the session's port waits for the rest of a font file (a download
  // stopped inside one); forgotten once the user says it was switched off and on.
  bool (*awaitsRest)(Rs485State& z);
  void (*forgetRest)(Rs485State& z);
};
inline constexpr std::uint32_t kRs485FontPieceBytes = 512;
