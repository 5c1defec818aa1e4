// A modal property sheet: tabbed pages, OK and Cancel (no Apply button), F1 and the caption's
// help button for the page in front, centred once over its owner when it first shows.
//
// The apply protocol, in one place: OK applies the pages in the order they were added (the
// type pages first, a general page last), skipping an "only if shown" page that was never
// shown; the first page that refuses stops the run: its reason is shown beside its control,
// the first page comes to the front (the page of the refused control when that lies on
// another page, so that the reason can be seen) and the sheet stays open. Nothing after the
// refusing page is applied.
#pragma once
#include <QDialog>

#include <functional>
#include <vector>

#include "ui/sheet/OvnPage.h"

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace ui {

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

class OvnSheet : public QDialog {
 public:
  explicit OvnSheet(QWidget* owner = nullptr);

  // Adds a page as the next tab; the sheet owns it.
  void AddPage(OvnPage* page, const QString& title);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  OvnPage* Page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  OvnPage* CurrentPage() const;
  void SetCurrentPage(int index);
  QTabWidget* Tabs() const { return tabs_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

  // Fills every page (under its guard) and runs the pages' AfterFill; the first show does it
  // when it was not done before.
  void FillPages();
  // The protocol above; true when every page applied.
  bool ApplyPages();

  // F1 and the caption's help: the dialog id of the page in front.
  std::function<void(int dialogId)> onHelp;
  // Told of a refusal after its reason is shown beside the control (a message box, a log).
  std::function<void(const Refusal&)> onRefused;

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
  // The caption's help button asks for the page in front instead of the pointer's mode.
  bool event(QEvent* event) override;

 private:
  std::vector<OvnPage*> pages_;
  QTabWidget* tabs_;
  QPushButton* ok_;
  QPushButton* cancel_;
  bool filled_ = false;
  bool centred_ = false;
};

// OK and Cancel (named by ids 1 and 2) wired to the dialog's accept and reject.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

// F1 on `window` (and on every child that lets the key through) runs `help`.
void InstallHelpKey(QWidget* window, std::function<void()> help);

}  // namespace ui
