// The data source wizard: a modal QWizard that carries the definition texts from page to
// page, in connection mode (from an ODBC data source) or alias mode (an alias by name).
// Pages set their own button states; Cancel with a source open closes it and empties the
// results, Finish closes it and keeps them.
#pragma once
#include <QWizard>
#include <QWizardPage>
#include <string>
#include <string_view>

class QAbstractButton;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace dsbridge {

class CDbIfSession;
class CUIDSPropSheet;
class CUIPP_DSource;
class CUIPP_Tables;
class CUIPP_Columns;
class CUIPP_Filter;
class CUIPP_PreView;
class CUIPP_ColumnProperty;
class CUIPP_Employ;

// Wizard button flags as the pages set them.
enum WizardButtons : int { kWizBack = 1, kWizNext = 2, kWizFinish = 4, kWizDisabledFinish = 8 };

// A page of the wizard: its title from the language, its help topic for F1, and the
// button states it sets. OnInitDialog runs once, before the first OnSetActive.
class CUIWizardPage : public QWizardPage {
 public:
  CUIWizardPage(CUIDSPropSheet& sheet, const char* titleKey, const char* helpTopic, const QString& caption);

  virtual void OnInitDialog() {}
  virtual void OnSetActive() {}
  // False keeps the wizard on the page.
  virtual bool OnWizardNext() { return true; }
  virtual bool OnWizardBack() { return true; }
  void Activate();

  void SetWizardButtons(int flags);
  int WizardButtonFlags() const { return buttons_; }
  const char* HelpTopic() const { return topic_; }
  void Help();

  bool isComplete() const override;
  bool validatePage() override { return OnWizardNext(); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // A push button of the page, found by its dialog id as object name.
  QPushButton* NewButton(const char* text, const QString& id);
  CUIDSPropSheet& sheet_;

 private:
  const char* topic_;
  int buttons_ = 0;
  bool initialised_ = false;
};

class CUIDSPropSheet : public QWizard {
 public:
  enum Mode : int { kConnectionMode = 0, kAliasMode = 1 };
  // Page ids: the order of the wizard.
  enum PageId : int { kDSource = 0, kTables, kColumns, kFilter, kPreview, kColumnProperty, kEmploy };

  CUIDSPropSheet(CDbIfSession& session, std::u16string aliasName, int mode, const QString& caption,
                 QWidget* parent = nullptr);
  ~CUIDSPropSheet() override;

  CDbIfSession& Session() { return session_; }
  int Mode() const { return mode_; }
  bool IsFirstPage(int id) const { return id == startId(); }
  CUIWizardPage* Page(int id) const;

  CUIPP_DSource* dsourcePage = nullptr;
  CUIPP_Tables* tablesPage = nullptr;
  CUIPP_Columns* columnsPage = nullptr;
  CUIPP_Filter* filterPage = nullptr;
  CUIPP_PreView* previewPage = nullptr;
  CUIPP_ColumnProperty* columnPropertyPage = nullptr;
  CUIPP_Employ* employPage = nullptr;

  // The working texts of the definition.
  std::u16string aliasName;
  std::u16string sourceName;
  std::u16string filter;
  std::u16string tables;
  std::u16string selectList;
  std::u16string filterColumns;
  std::u16string decimals;
  int unicode = 0;
  std::u16string columnAliases;
  std::u16string columnFormats;
  std::u16string customSettings;
  // The preview's row that the column property page takes its samples from; -1 none.
  int sampleRow = -1;

  // The session's caller is told the topic when it gave a help callback.
  void PostHelpTopic(const char* topic);
  // The language text of a key; empty when the language has none.
  QString Text(const char* key) const;
  // Sets the widget's text from the key when the language has a non-empty one.
  void ApplyText(QAbstractButton* button, const char* key) const;
  void ApplyText(QWidget* label, const char* key) const;

  // The n-th (from 1) "[...]" item of the text, brackets kept.
  static bool GetBracketedItem(std::u16string_view text, int n, std::u16string& out);
  // The n-th pair of bracketed items as "[table].[column]".
  static bool GetQualifiedColumn(std::u16string_view text, int n, std::u16string& out);
  static std::u16string TrimBlanks(std::u16string_view text, bool left, bool right);

  void done(int result) override;
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void OnBack();
  void OnPageChanged(int id);

  CDbIfSession& session_;
  int mode_;
};

}  // namespace dsbridge
