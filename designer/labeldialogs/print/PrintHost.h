// The designer's answers to its labels' print questions and print status: the variable
// prompt, the print dialog at the start of a job, the progress window with its Cancel, and
// the event pumping between labels. While a job runs every input but Cancel is held back,
// so that nothing reads or changes the label under the job.
#pragma once
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "designer/labeldialogs/print/PrintProgress.h"
#include "designer/labeldialogs/print/PrintViewState.h"

class CLabel;
class QWidget;
struct tagHOSTBLOCK;
struct tagPRINT_JOB;

namespace designer {

class DialogHost;
class LabelDocuments;

namespace print {

class CDlgPrintSetup;

class PrintHost : public QObject {
 public:
  explicit PrintHost(const DialogHost& host);
  ~PrintHost() override;

  // The answer to one of a label's host codes (its view window `view`); none when the code
  // is not one of printing.
  std::optional<std::intptr_t> Answer(CLabel& label, QWidget* view, int code, tagHOSTBLOCK* block);

  // The variable prompt: 1 to go on printing, 0 to stop.
  int ShowVariablePrintScreen(CLabel& label, QWidget* view, int count);
  // The print dialog of a job; 1 after OK.
  int DisplayPrintStartDialog(CLabel& label, QWidget* view, tagPRINT_JOB& job, int databaseFlag, int* source,
                              int* mode);

  // The print state a view keeps (made on first use, gone with the view).
  static PrintViewState& ViewState(QWidget* view);
  CDlgPrintCancel* StatusWindow() const { return window_; }

  // Told of each print dialog before it runs (tests answer it).
  std::function<void(CDlgPrintSetup&)> onPrintDialog;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OpenWindow(CLabel& label, QWidget* view, tagPRINT_JOB* job);
  void CloseWindow();
  void Cancel();
  void Pump(tagPRINT_JOB* job);
  void HoldInput(tagPRINT_JOB* job, QWidget* view);
  void ReleaseInput();

  const DialogHost& host_;
  QPointer<CDlgPrintCancel> window_;
  CLabel* label_ = nullptr;
  QPointer<QWidget> view_;
  // the running job whose input is held back, from its print dialog or window to the end
  // of its pass (its label may go once the job has ended)
  tagPRINT_JOB* job_ = nullptr;
  QPointer<QWidget> holdView_;
  bool series_ = false;
  std::int64_t pumpMark_ = -1;
};

// Lets the host answer the print questions of every label window of `documents`.
void InstallPrintHost(LabelDocuments& documents, PrintHost& host);

}  // namespace print
}  // namespace designer
