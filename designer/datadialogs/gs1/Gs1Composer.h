// The GS1-128 composer `CDlgAiEAN128` that the barcode page opens from "Advanced..." for AI
// EAN-128, and the SSCC set-up `CDlgAdvAi128` it opens for 00, 01 and 02. The dialogs show
// the composer of `Gs1Model.h` and hand it the clicks and the editor's values.
#pragma once
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "designer/datadialogs/gs1/Gs1Model.h"

class CLabel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace designer {

class DialogHost;

class CDlgAiEAN128 : public QDialog {
 public:
  static constexpr int kDialogId = 366;
  // `data` and `format`: the page's data and format strings.
  CDlgAiEAN128(CLabel& label, const std::u16string& data, const std::u16string& format, const DialogHost& host,
               QWidget* parent = nullptr);
  ~CDlgAiEAN128() override;

  // False when the page's strings cannot be opened (a character outside code page 1252);
  // the reason was shown.
  bool Opened() const { return opened_; }
  gs1::Composer& Model() { return *model_; }
  // After OK: the composed strings.
  const std::u16string& Data() const { return data_; }
  const std::u16string& Format() const { return format_; }

  // The clicks as the lists hand them on (tests call them too).
  void ClickAiList(int row, bool onNumber);
  void ClickSelectedList(int row);
  void RightClickSelectedList(int row);
  void ClearAll();
  void Advanced();
  void accept() override;

  // `run` runs the SSCC dialog (a test answers it); by default modally.
  void SetSsccRunner(std::function<int(QDialog&)> run) { runSscc_ = std::move(run); }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Refresh();
  void ReadEditor();
  bool Handle(const gs1::Outcome& outcome, QWidget* near);
  QString ReasonOf(const gs1::Outcome& outcome) const;
  int NumberWidth() const;

  const DialogHost& host_;
  std::unique_ptr<CEan128> ean_;
  std::unique_ptr<gs1::Composer> model_;
  gs1::FormatChars chars_;
  bool opened_ = true;
  bool refreshing_ = false;
  std::u16string data_, format_;
  std::function<int(QDialog&)> runSscc_;
  QListWidget *aiList_, *selected_;
  QWidget* dataEdit_;
  QLabel *info_, *offsetCaption_;
  QCheckBox *variable_, *useClock_;
  QLineEdit* offset_;
  QPushButton *clear_, *advanced_;
};

// The SSCC serial set-up of section EAN128: company number (ILN), serial, step and group
// size. Opened on the composer's current AI; only 00 edits more than the company number.
class CDlgAdvAi128 : public QDialog {
 public:
  static constexpr int kDialogId = 369;
  CDlgAdvAi128(gs1::Composer& composer, const DialogHost& host, QWidget* parent = nullptr);

  void SetValues(const gs1::SsccInput& input);
  gs1::SsccInput Values() const;
  void accept() override;

 private:
  void IlnChanged();

  gs1::Composer& composer_;
  const DialogHost& host_;
  QLineEdit *iln_, *serial_, *step_, *group_;
};

// The barcode page's call (`BarcodeDialogs::gs1Composer`): the composer over the page's
// data and format strings, which get the composed ones after OK.
struct Gs1ComposerCall {
  const DialogHost& host;
  std::function<int(CDlgAiEAN128&)> run = {};  // a test answers it; by default modally
  bool operator()(QWidget* parent, CLabel& label, std::u16string& data, std::u16string& format) const;
};

}  // namespace designer
