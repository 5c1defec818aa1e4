// The first page of a single-line or counter text field's sheet (`CPrpFldTextPage`): the
// name, where the data comes from, the data under its input mask, the mask, colours, fixed
// length, logging, a printer variable and a data formatting rule with its preview. On OK
// the font page writes its sizes first, then this page writes the copy and re-measures it.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "designer/datadialogs/DataSourceModel.h"
#include "ui/sheet/OvnPage.h"

class CFldSingleLineText;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ui {
class SwatchButton;
}

namespace designer {

class DataSourceCombo;
class DialogHost;
class FieldEditSession;
class ITextFontPage;
class OtherFieldsCombo;
class CDlgDates;
class CDlgShowDBData;
class RecordSource;

class CPrpFldTextPage : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 394;
  CPrpFldTextPage(FieldEditSession& session, const DialogHost& host, bool counter);

  ~CPrpFldTextPage() override;
  // Set by the sheet's builder once the font page exists.
  void SetFontPage(ITextFontPage* page) { fontPage_ = page; }
  void AdoptFontPage(std::unique_ptr<ITextFontPage> page);
  // The columns and values of the label's databases (by default the label's own source).
  void SetRecordSource(RecordSource* source) { records_ = source; }

  void Fill() override;
  void AfterFill() override;
  std::optional<ui::Refusal> Apply() override;

  // What the buttons do (tests press them or call these).
  void AppendFormatCharacter();
  void RunDates(const std::function<int(CDlgDates&)>& run = {});
  // The date composer's runner for "Dates..." (tests answer it).
  std::function<int(CDlgDates&)> datesRunner;
  // "Get data...": the record contents of the chosen database (a runner answers it).
  void GetData(const std::function<int(CDlgShowDBData&)>& run = {});

  DataSourceCombo* SourceCombo() const { return source_; }
  OtherFieldsCombo* NameCombo() const { return names_; }
  QWidget* Content() const { return content_; }
  QLineEdit* Mask() const { return mask_; }
  QComboBox* FormatList() const { return formats_; }
  QSpinBox* Decimals() const { return decimals_; }
  QSpinBox* StartPosition() const { return start_; }
  QCheckBox* Transparent() const { return transparent_; }
  QCheckBox* DataFormatting() const { return formatting_; }
  QComboBox* Rules() const { return rules_; }
  QLabel* Preview() const { return preview_; }

 private:
  CFldSingleLineText& Text() const;
  std::u16string ContentText() const;
  void ShowContent(const std::u16string& mask, const std::u16string& text);
  void OnSourceChosen(int entry);
  void LayoutSourceControls(bool withSource, bool database);
  void FixedLengthRule();
  void RefreshInputFormat(bool refill);
  void RefreshPreview();
  void OnSourceNameChanged(const std::u16string& text, bool chosen);
  void PreviewOtherFields(const std::u16string& text, bool writeMask);
  void OnDecimalsChanged(int value);
  void FillNames(char16_t code, const std::u16string& current, int database);
  void FetchSample();
  int ChosenKind() const;
  std::size_t PaletteForField();
  void ColourRefresh();
  void TransparencyStart();
  void PrinterVariableRule();
  void RepaintSwatches();
  void PickColour(bool background);
  void ShowLengths();
  bool TrueType() const;
  int Capabilities() const;
  int Capabilities2() const;
  char16_t Code() const;

  FieldEditSession& session_;
  const DialogHost& host_;
  bool counter_;
  ITextFontPage* fontPage_ = nullptr;
  std::unique_ptr<ITextFontPage> ownFont_;
  datasource::Source source_code_;
  bool sectionFlag_ = false;
  bool previewing_ = false;
  bool fetching_ = false;
  std::unique_ptr<RecordSource> ownRecords_;
  RecordSource* records_;

  DataSourceCombo* source_;
  OtherFieldsCombo* names_;
  QLabel *namesCaption_, *startCaption_, *decimalsCaption_, *contentLength_, *maskLength_;
  QSpinBox *start_, *decimals_;
  QPushButton *getData_, *plus_, *info_, *dates_;
  QWidget* content_;
  QLineEdit *mask_, *prompt_, *databaseNumber_;
  QComboBox *formats_, *rules_;
  QCheckBox *specify_, *fixedLength_, *logData_, *utf8_, *transparent_, *printerVariable_, *formatting_;
  QGroupBox* colourGroup_;
  ui::SwatchButton *foreground_, *background_;
  QLabel *promptCaption_, *preview_, *previewCaption_, *message_, *messageCaption_;
  QGroupBox* outputGroup_;
};

}  // namespace designer
