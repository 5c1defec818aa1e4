// Formulas: arithmetic over numbers, the label's fields and named constants kept in the
// section "Formula" of constant.ini and of the files it lists. One object per workspace;
// computing is safe from several threads at once (each call keeps its own tree and
// nesting), loading and writing take the table's lock.
#pragma once
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <vector>

#include "engine/core/workspace/WorkspaceFormula.h"

class CLabel;
class CWorkspace;

enum class FormulaError {
  kNone,
  kEmpty,           // nothing to compute
  kUnknownName,     // a constant or field that does not exist
  kBadNumber,       // a number (or operator place) that does not read
  kDivisionByZero,  // a right side below the double epsilon
  kTooManyNodes,    // more than kMaxNodes in the tree
  kTooDeep,         // constants and fields nested, or the tree, deeper than kMaxDepth
  kTooLong,         // the expanded text is longer than the formula may be
};

class CFormula : public IWorkspaceFormula {
 public:
  static constexpr int kMaxNodes = 150;
  static constexpr int kMaxDepth = 40;
  static constexpr int kMaxEntries = 600;
  static constexpr std::size_t kMaxTextChars = 65536;
  static constexpr std::size_t kMaxExpandedChars = 499;

  CFormula() = default;
  ~CFormula() override { Formula_Exit(); }
  CFormula(const CFormula&) = delete;
  CFormula& operator=(const CFormula&) = delete;

  // The workspace's number separators (0 when not set).
  void SetNumberSeparators(char16_t decimal, char16_t thousands) {
    wsDecimal_ = decimal;
    wsThousands_ = thousands;
  }
  // The workspace whose separators are read at each computation instead (not owned).
  void SetWorkspace(const CWorkspace* workspace) { workspace_ = workspace; }
  // Makes the process's formulas, loads "constant.ini" of the formula folder (`FormulaPath`
  // of the set-up block, else the main data folder) and hands them to the workspace. 1 when
  // a formula file was named (a missing file loads no constants), 0 without a folder.
  static int InitWorkspaceFormula(CWorkspace& workspace);
  // That folder: `FormulaPath` of the set-up block, else the main data folder.
  static std::u16string WorkspaceFormulaFolder(const CWorkspace& workspace);

  void Formula_Init(const char16_t* iniPath, const char16_t* folder);
  void Formula_Exit();

  // 1 computed (value and the separators of the formula's first numbers), 0 invalid.
  int Formula_GetValue(CLabel* label, int fieldType, const char16_t* formula, double* value, char16_t* decimal,
                       char16_t* thousands, FormulaError* error = nullptr) const;
  int Formula_IsValid(CLabel* label, int fieldType, const char16_t* formula) const;
  // Expands constants and fields into a bracketed arithmetic text.
  int EvaluateFormula(CLabel* label, int fieldType, const char16_t* formula, std::u16string& out, int depth,
                      FormulaError* error = nullptr) const;
  // Whether any field name token of the formula is fieldName (ignoring case).
  static int Formula_IsDependentOn(const char16_t* formula, const char16_t* fieldName);

  // Number helpers; a separator of 0 means none.
  int Formula_GetNoDecimalsInNumber(const char16_t* number, char16_t* decimal, char16_t* thousands) const;
  static double Formula_DoubleDecin(const char16_t** position, int* ok, char16_t decimal, char16_t thousands);
  // The same with the workspace's separators given.
  static int NumberSeparators(const char16_t* number, char16_t wsDecimal, char16_t wsThousands, char16_t* decimal,
                              char16_t* thousands);
  static void Formula_InsertThousandDelimitters(std::u16string& number, char16_t decimal, char16_t thousands);

  // The constant's formula text; empty and false when there is none.
  bool GetFormulaFromVar(const char16_t* name, std::u16string* text) const;
  // Enumerates the constants' names; the position belongs to the caller.
  int Formula_EnumVariables(int restart, std::u16string& name, int& position) const;
  static int FormulaSpecified(const char16_t* text);
  // "name:value" texts become the constants; each constant stays in the file it came from
  // (new ones go to the first file), files whose constants did not change are left alone,
  // and the whole chain is reloaded. Returns the number of texts, or -1 when a file could
  // not be written (what was read back is then in use).
  int WriteToFile(const std::vector<std::u16string>& list, const char16_t* folder);

  static bool IsDelimitter(char16_t c);

 private:
  struct Entry {
    std::u16string name;
    double value = 0;
    bool hasText = false;
    std::u16string text;
    int file = 0;  // index into files_
  };
  void ReadFormulasFromFile(const std::u16string& file, int fileIndex, std::size_t& textChars);
  void LoadLocked(const char16_t* iniPath, const char16_t* folder);

  mutable std::shared_mutex lock_;
  char16_t wsDecimal_ = 0, wsThousands_ = 0;
  const CWorkspace* workspace_ = nullptr;
  std::u16string iniPath_;
  std::vector<std::u16string> files_;  // the first is iniPath_
  std::vector<Entry> entries_;
};
