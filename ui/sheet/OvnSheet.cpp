#include "ui/sheet/OvnSheet.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "ui/sheet/ControlIds.h"

namespace ui {

OvnSheet::OvnSheet(QWidget* owner) : QDialog(owner) {
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  ok_->setDefault(true);
  layout->addWidget(buttons);
  InstallHelpKey(this, [this] {
    if (onHelp && CurrentPage()) onHelp(CurrentPage()->DialogId());
  });
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

bool OvnSheet::event(QEvent* event) {
  if (event->type() == QEvent::EnterWhatsThisMode) {
    // the button's "what's this" pointer has no texts here: the page's help opens instead
    QWhatsThis::leaveWhatsThisMode();
    if (onHelp && CurrentPage()) onHelp(CurrentPage()->DialogId());
    return true;
  }
  return QDialog::event(event);
}

void OvnSheet::AddPage(OvnPage* page, const QString& title) {
  pages_.push_back(page);
  tabs_->addTab(page, title);
}

OvnPage* OvnSheet::CurrentPage() const { return static_cast<OvnPage*>(tabs_->currentWidget()); }

void OvnSheet::SetCurrentPage(int index) { tabs_->setCurrentIndex(index); }

void OvnSheet::FillPages() {
  filled_ = true;
  for (OvnPage* page : pages_) {
    OvnPage::InitGuard guard(*page);
    page->Fill();
  }
  for (OvnPage* page : pages_) page->AfterFill();
}

bool OvnSheet::ApplyPages() {
  for (OvnPage* page : pages_) {
    if (page->When() == ApplyWhen::OnlyIfShown && !page->WasShown()) continue;
    ClearRefusals(page);
    if (std::optional<Refusal> refused = page->Apply()) {
      int front = 0;
      if (refused->control)
        for (int i = 0; i < PageCount(); ++i)
          if (pages_[static_cast<std::size_t>(i)]->isAncestorOf(refused->control) && i != 0) front = i;
      SetCurrentPage(front);
      ShowRefusal(*refused);
      if (onRefused) onRefused(*refused);
      return false;
    }
  }
  return true;
}

void OvnSheet::accept() {
  if (ApplyPages()) QDialog::accept();
}

void OvnSheet::showEvent(QShowEvent* event) {
  if (!filled_) FillPages();
  QDialog::showEvent(event);
  if (!centred_) {
    centred_ = true;
    const QRect over = parentWidget() ? parentWidget()->window()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    if (over.isValid()) move(over.center() - rect().center());
  }
}

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  Named(buttons->button(QDialogButtonBox::Ok), kIdOk);
  Named(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

void InstallHelpKey(QWidget* window, std::function<void()> help) {
  auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, window, [help = std::move(help)] { help(); });
}

}  // namespace ui
