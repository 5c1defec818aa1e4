#include "designer/shell/DesignerFileDialog.h"

#include <QFileDialog>
#include <QPointer>

#include "platform/event/Beep.h"
#include "ui/QtText.h"

namespace designer {
namespace {

QPointer<QWidget>& CurrentDialog() {
  static QPointer<QWidget> current;
  return current;
}

using ui::Q;

}  // namespace

CFileDialogEx::CFileDialogEx(bool open, std::u16string filter, std::u16string extensions, std::u16string title,
                             QWidget* parent)
    : open_(open),
      filter_(std::move(filter)),
      title_(std::move(title)),
      extensions_(SplitExtensions(extensions)),
      parent_(parent) {
  const std::size_t colon = title_.find(u':');
  if (colon != std::u16string::npos) title_.resize(colon);
}

std::u16string CFileDialogEx::GetExtension(int index) const {
  if (extensions_.empty()) return {};
  const std::size_t i = index < 1 ? 0 : std::size_t(index - 1);
  return i < extensions_.size() ? extensions_[i] : std::u16string();
}

QStringList CFileDialogEx::NameFilters() const {
  // "text|pattern|" pairs; the pattern's ";" separated entries become Qt's blanks
  QStringList out;
  const std::vector<std::u16string> parts = SplitExtensions(filter_);
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = Q(parts[i + 1]).replace(u';', u' ');
    QString text = Q(parts[i]);
    if (!text.contains(u'(')) text += " (" + pattern + ")";
    out << text;
  }
  return out;
}

QWidget* CFileDialogEx::Current() { return CurrentDialog(); }

bool CFileDialogEx::DoModal() {
  const QStringList filters = NameFilters();
  QString last;
  int lastFilter = filterIndex_;
  for (;;) {
    QFileDialog dialog(parent_, Q(title_), Q(initialFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // the question is ours, with the program's texts
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      if (lastFilter >= 1 && lastFilter <= filters.size()) dialog.selectNameFilter(filters[lastFilter - 1]);
    }
    if (!last.isEmpty()) dialog.selectFile(last);
    CurrentDialog() = &dialog;
    const int result = dialog.exec();
    CurrentDialog() = nullptr;
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    last = dialog.selectedFiles().first();
    lastFilter = filters.indexOf(dialog.selectedNameFilter()) + 1;
    if (lastFilter < 1) lastFilter = 1;
    NameRules rules;
    rules.extensions = extensions_;
    rules.filterIndex = lastFilter;
    rules.checkExisting = checkExisting;
    rules.overwritePrompt = overwritePrompt;
    rules.haveQuestionTexts = !existsText1.empty() && !existsText2.empty();
    const NameCheck check = CheckChosenName(last.toStdU16String(), rules, &FileReadable);
    if (check.verdict == NameVerdict::kRefuse) {
      MessageBeep(0);
      continue;
    }
    if (check.verdict == NameVerdict::kKeepOpen) continue;
    if (check.verdict == NameVerdict::kAsk) {
      const TaskMessage question{check.path + u" " + existsText1 + u"\r\n" + existsText2, title_, kIconWarning,
                                 kButtonsYesNo};
      if (!message || message(question) != kResultYes) continue;
    }
    path_ = check.path;
    filterIndex_ = lastFilter;
    return true;
  }
}

bool BrowseForFolder(std::u16string& path, const std::u16string& title, QWidget* parent) {
  const QString chosen = QFileDialog::getExistingDirectory(parent, Q(title), Q(path),
                                                           QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (chosen.isEmpty()) return false;
  path = chosen.toStdU16String();
  return true;
}

}  // namespace designer
