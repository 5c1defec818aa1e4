// The module's own user-interface texts: ".LAN" files, one per language, found in a
// folder and looked up by symbolic key ("IDD_...", "IDC_...", "IDS_...").
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dsbridge {

struct CLanguageFile {
  std::u16string path;
  std::u16string countryName;
  int countryCode = 0;
};

struct CLanguageTextID {
  std::u16string key;  // upper case
  std::u16string text;
};

// The texts of one ".LAN" file's bytes: the lines after "[ID_AND_TEXT]" of the form
// key = "text", in file order. Lines end with CR LF or LF alone, at any length.
std::vector<CLanguageTextID> ParseLanguageTexts(std::string_view bytes);

class CLanguage {
 public:
  // Scans the folder of the running program, then loads code 44 and then "English".
  CLanguage();
  // The same with the language files of another folder.
  explicit CLanguage(std::u16string_view folder);
  virtual ~CLanguage() = default;

  // Clears the loaded language and appends the folder's language files that name a
  // language and a code to the list; returns the number of ".LAN" files found.
  int ScanLanguageFiles(std::u16string_view folder);
  // 0 when the code or name is the one loaded; else loads the first listed file that has
  // it (a name without regard to case): 1 when it was read, 0 and no language otherwise.
  int LoadByCode(int code);
  int LoadByName(std::u16string_view name);
  // The text of a key (any case); empty when none or no language is loaded.
  std::u16string GetText(std::u16string_view key) const;
  void ClearTexts();

  const std::vector<CLanguageFile>& Files() const { return files_; }
  const std::u16string& FilePath() const { return filePath_; }
  const std::u16string& CountryName() const { return countryName_; }
  int CountryCode() const { return countryCode_; }

 private:
  int Load(const CLanguageFile* file);
  int ReadLanguageFile();

  std::u16string filePath_;
  std::u16string countryName_;
  int countryCode_ = 0;
  std::vector<CLanguageFile> files_;
  std::vector<CLanguageTextID> texts_;
};

}  // namespace dsbridge
