// Small services that labels and the command interpreter share: the language the
// settings name, texts by number, label file paths, the folder that relative label names
// are taken from, the open-label check, input-mask characters and the multi-highlight
// colours. The folder belongs to the session that asks (`CSessionFolder`).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/workspace/SessionFolder.h"

class ILabel;
class CWorkspace;
struct tagINIFILE_SETUPDATA;

class CLabelTools {
 public:
  static constexpr int kFirstHilite = 2;
  static constexpr int kLastHilite = 200;

  CLabelTools(CWorkspace* workspace, tagINIFILE_SETUPDATA* setup);
  virtual ~CLabelTools() = default;
  CLabelTools(const CLabelTools&) = delete;
  CLabelTools& operator=(const CLabelTools&) = delete;

  void SetSetupBlock(tagINIFILE_SETUPDATA* setup) { setup_ = setup; }

  // Loads the language file that `CountryDLL` names from the module folder; non-zero on success.
  int InitLanguage();
  int GetCurrentLanguageFile(char16_t* buffer, int size) const;
  // Stores the name as `CountryDLL` and writes it to the settings file; 0 when the file refused it.
  int SaveLanguage(const char16_t* languageFile);
  std::u16string WtxStr(int number) const;
  // The buffer (size counts the terminator) stays as it is when no language is loaded.
  void _wtxStr(int number, char16_t* buffer, int size) const;

  static std::u16string MakeLblPath(const std::u16string& name, const std::u16string& folder);
  static std::u16string InsertCommandLinePrefixToName(const std::u16string& name, const std::u16string& prefix);
  static void MyMessageBeep(unsigned soundType);
  static int IsFormChar(char16_t c, const tagINIFILE_SETUPDATA* setup);
  // 1 when the label holds that label file (the same file by full path), binary or ".lbld".
  static int IsLabelFileAlreadyOpen(const std::u16string& path, const ILabel* label);
  // 1 when the name has the extension of a form the label folder holds: the label files
  // (".lbl", ".lblu", ".lbld") and their templates (".lbtu", ".lbtd"), in any case.
  static int IsLabelFormName(std::u16string_view path);

  // The session's folder that relative label names are taken from: the label file's folder.
  void SetCurrentDirectoryFromLabelName(CSessionFolder& session, const std::u16string& path) const;
  // An empty folder means the label folder of the settings, else the module folder.
  void SetCurrDirectory(CSessionFolder& session, const std::u16string& folder) const;
  static std::u16string GetCurrDirectory(const CSessionFolder& session) { return session.Get(); }

  int SetMultiHilite_RGB(int index, std::uint32_t colour1, std::uint32_t colour2);
  int GetMultiHilite_RGB(int index, std::uint32_t* colour1, std::uint32_t* colour2) const;

 private:
  CWorkspace* workspace_;
  tagINIFILE_SETUPDATA* setup_;
  std::uint32_t hilite_[kLastHilite + 1][2] = {};
};
