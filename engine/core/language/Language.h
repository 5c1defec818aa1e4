// The engine's user-visible texts by text number. They come from the language text
// database "OVN.sql" (one table, one column per language) when it lies beside the
// language file, else from the language file through the language text module.
// Sizes count characters without the terminator: a buffer holds one character more.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3If.h"
#include "modules/langstrings/LangStrings.h"
#include "platform/memory/GlobalMem.h"

class CLanguage {
 public:
  CLanguage();
  virtual ~CLanguage();
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;

  // Program name (the language files' IDS_PROGRAM), file name pattern such as
  // "OVN???.lng", and the process's SQLite engine (null: the object binds its own).
  void Init(const char16_t* programName, const char16_t* pattern, CSql3Engine* engine);
  // The library the object's own engine binds (default: the engine's default library).
  void SetSqliteLibrary(std::u16string libraryPath) { libraryPath_ = std::move(libraryPath); }

  // Loads a language file (null id table: the engine's own); 1 when a source is loaded.
  int LoadLanguage(const char16_t* path, const tagTEXTTABLE* ids = nullptr);
  int UnloadLanguage();
  // 1 when a source is loaded and the text is not empty.
  int LoadStringW(int number, char16_t* buffer, int size);
  int LoadStringLng(int number, char16_t* buffer, int size, const char16_t* language);
  // The text in the given language (null: the current one); its length, 0 when missing.
  int LoadTextString(int number, char16_t* buffer, int size, const char16_t* language = nullptr);
  // Copies the current language code; 1 when it has exactly three letters.
  int GetCurrentLanguage(char16_t* buffer, int size);
  // A block with "name<separator>path#" for each available language, or null; the
  // caller frees it.
  plat::HGLOBAL GetLanguageList(char16_t separator, const char16_t* folder);
  void Cleanup();

  bool IsDatabaseMode() const { return databaseMode_; }
  bool HasSource() const { return databaseMode_ || table_ != nullptr; }

 private:
  bool LoadLanguageFile(const std::u16string& path, const tagTEXTTABLE* ids);
  bool BindSqlite();
  CSql3Engine* Engine() { return sharedEngine_ ? sharedEngine_ : &ownEngine_; }
  bool OpenTextDatabase(const std::u16string& folder);
  void SetSortedIds(const tagTEXTTABLE* ids);
  int LoadSQLTextString(const std::u16string& statement, char16_t* buffer, int size);
  std::u16string Sort_GetIDStringFromID(int number) const;
  int EnumLanguageFiles(std::u16string& name, std::u16string& path, const std::u16string& patternPath, int first);

  LANGTEXTTABLE* table_ = nullptr;
  std::u16string programName_;
  std::u16string pattern_;
  std::vector<std::u16string> columns_;
  std::size_t enumPosition_ = 0;
  bool databaseMode_ = false;
  bool engineLoaded_ = false;
  bool databaseOpen_ = false;
  CSql3Engine ownEngine_;
  std::u16string suffix_;
  std::u16string prefix_;
  std::u16string language_;
  std::u16string tableName_;
  // The id table in use, sorted by text number for the database lookups (a copy, so
  // the caller's table is never changed).
  std::vector<tagTEXTTABLE> sortedIds_;
  const tagTEXTTABLE* ids_ = nullptr;
  std::u16string databaseFolder_;
  CSql3If database_;
  CSql3Engine* sharedEngine_ = nullptr;
  std::u16string libraryPath_;
};
