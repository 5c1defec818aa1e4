// The server's texts follow the designer's language: the designer's language file
// "Ovn<code>.lng" gives "Dqz<code>.lng" in the program folder; without one the server's own
// settings name the file (default "DqzEng.lng"). Texts come through the engine's CLanguage:
// the language text database "OVN.sql" beside the file when there is one, else the file.
#pragma once
#include <filesystem>
#include <string>

#include "engine/core/language/Language.h"

namespace asciisrv {

struct LanguagePlaces {
  std::filesystem::path setupFolder;    // holds "ovn.ini" and "asciisrv.ini"
  std::filesystem::path programFolder;  // holds the language files
};

// The language file the settings choose.
std::u16string ChooseLanguageFile(const LanguagePlaces& places);

class AsciiLanguage {
 public:
  AsciiLanguage();
  // Loads the chosen file unless it is the one loaded already (compared without regard to
  // case); `changed` tells whether it was loaded now. True while a table is loaded.
  bool Load(const LanguagePlaces& places, bool* changed = nullptr);
  bool LoadFile(const std::u16string& path, bool* changed = nullptr);
  // The text, empty when none is loaded or the number has none (at most 499 characters).
  std::u16string Text(int number);
  // The three letters after "Dqz" of the current file ("Eng" of "DqzEng.lng").
  std::u16string LanguageCode() const;
  const std::u16string& CurrentFile() const { return current_; }
  bool IsLoaded() const { return loaded_; }
  bool IsDatabaseMode() const { return language_.IsDatabaseMode(); }

 private:
  CLanguage language_;
  std::u16string current_;
  bool loaded_ = false;
};

}  // namespace asciisrv
