// The data formatting rules of the set-up data: the list of named rules
// (`CDlgMainDataFormatting`) and the editor of one rule with a live test
// (`CDlgDataFormatting`).
#pragma once
#include <QDialog>
#include <QLocale>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/formatting/FormattingRule.h"

class CSetupData;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace designer {

class DialogHost;

// What the rule editor shows and stores; the name and texts are limited to what the rule
// holds (49 and 29 characters).
inline constexpr int kRuleNameChars = 49, kRuleAffixChars = 29, kMaxRules = 50;

// A new rule as the user's number format has it: decimals and separators of the locale.
ADVANCED_FORMATTING_RULE LocaleDefaultRule(const QLocale& locale = QLocale());

class CDlgDataFormatting : public QDialog {
 public:
  static constexpr int kDialogId = 649;
  CDlgDataFormatting(ADVANCED_FORMATTING_RULE& rule, bool existing, const DialogHost& host, QWidget* parent = nullptr);

  // Controls by name for the tests: "name", "number", "decimals", "decimal", "thousands",
  // "fixed", "count", "right", "zeros", "negative", "prefix", "suffix", "raw", "formatted",
  // "error".
  QWidget* Part(const char* name) const;
  QPushButton* Ok() const { return ok_; }
  QString Reason() const;  // why OK is disabled; empty when it is not
  void accept() override;

 private:
  void Load(const ADVANCED_FORMATTING_RULE& rule);
  ADVANCED_FORMATTING_RULE Read() const;
  void Refresh();
  void Test();

  ADVANCED_FORMATTING_RULE& rule_;
  const DialogHost& host_;
  bool refreshing_ = true;
  bool wasNumber_ = true;
  QLineEdit *name_, *count_, *prefix_, *suffix_, *raw_, *formatted_;
  QCheckBox *number_, *fixed_, *right_, *zeros_, *negative_;
  QComboBox *decimals_, *decimal_, *thousands_;
  QLabel *error_, *reason_;
  QPushButton* ok_;
  std::vector<QWidget*> numberControls_;
  QLabel *countCaption_, *decimalsCaption_, *decimalCaption_, *thousandsCaption_;
};

class CDlgMainDataFormatting : public QDialog {
 public:
  static constexpr int kDialogId = 652;
  // `editor` runs a rule editor (a test answers it); by default `exec`.
  CDlgMainDataFormatting(CSetupData& setup, std::u16string settingsFile, const DialogHost& host,
                         QWidget* parent = nullptr, std::function<int(CDlgDataFormatting&)> editor = {});

  QListWidget* List() const { return list_; }
  QPushButton* AddButton() const { return add_; }
  const std::vector<ADVANCED_FORMATTING_RULE>& Working() const { return working_; }
  void Add();
  void Change();
  void Delete();
  void accept() override;

 private:
  bool Edit(ADVANCED_FORMATTING_RULE& rule, bool existing, int ownIndex);
  void Place(const ADVANCED_FORMATTING_RULE& rule);
  void UpdateButtons();

  CSetupData& setup_;
  std::u16string file_;
  const DialogHost& host_;
  std::function<int(CDlgDataFormatting&)> editor_;
  std::vector<ADVANCED_FORMATTING_RULE> working_;  // in list order
  bool changed_ = false;
  QListWidget* list_;
  QPushButton *add_, *change_, *delete_;
};

}  // namespace designer
