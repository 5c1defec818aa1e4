#include "designer/labeldialogs/LanguageDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdlib>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/LanguageFiles.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/file/FileIO.h"
#include "platform/memory/GlobalMem.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/QtText.h"

namespace designer {
namespace {

constexpr tagDIALOGTEXT kTexts[] = {{ui::kIdOk, engtext::IDS_OK}, {0, 0}};

using ui::Q;

// The entries in list order up to the first empty one.
std::vector<std::u16string> UsedEntries(const std::vector<std::u16string>& entries) {
  std::vector<std::u16string> out;
  for (const auto& e : entries) {
    if (e.empty()) break;
    out.push_back(e);
  }
  return out;
}

}  // namespace

CDlgLanguage::CDlgLanguage(const DialogHost* host, QWidget* parent) : QDialog(parent), host_(host) {
  setWindowTitle(host ? host->QText(engtext::IDS_DLG_SELECTLANGUAGE) : QString());
  auto* layout = new QVBoxLayout(this);
  combo_ = ui::Named(new QComboBox(this), 1095);
  layout->addWidget(combo_);
  layout->addWidget(ui::OkCancelButtons(this));
  if (host_) {
    SetDialogItemTexts(this, kTexts, *host_);
    InstallDialogHelp(this, kDialogId, *host_);
  }
}

void CDlgLanguage::Fill() {
  filled_ = true;
  combo_->clear();
  const QString current = Q(value);
  QString select;
  QStringList names;
  for (const auto& entry : UsedEntries(entries)) {
    const QString e = Q(entry);
    const qsizetype at = e.indexOf(Q(separator));
    names << (at < 0 ? QString() : e.left(at));
    if (e.contains(current, Qt::CaseInsensitive)) select = names.back();
  }
  names.sort(Qt::CaseInsensitive);  // a sorted list, as the template's combo box
  combo_->addItems(names);
  combo_->setCurrentIndex(-1);
  if (select.isNull()) return;
  for (int i = 0; i < combo_->count(); ++i)
    if (combo_->itemText(i).startsWith(select, Qt::CaseInsensitive)) {
      combo_->setCurrentIndex(i);
      break;
    }
}

void CDlgLanguage::showEvent(QShowEvent* event) {
  if (!filled_) Fill();
  QDialog::showEvent(event);
  if (parentWidget()) move(parentWidget()->window()->frameGeometry().center() - rect().center());
}

void CDlgLanguage::accept() {
  const std::vector<std::u16string> used = UsedEntries(entries);
  // One entry keeps the current value, unless that value names no entry: then the one
  // language there is is the only choice that can load.
  const bool keep = entries.size() == 1 && !used.empty() &&
                    Q(used.front()).contains(Q(value), Qt::CaseInsensitive) && !value.empty();
  if (!keep && !used.empty()) {
    const std::u16string text = combo_->currentText().left(kValueChars).toStdU16String();
    for (const auto& entry : used) {
      if (entry.find(text) == std::u16string::npos) continue;
      const std::size_t at = entry.find(separator);
      if (at != std::u16string::npos) {
        const std::u16string path = entry.substr(at + separator.size());
        // the file-name part, whichever separator the path uses
        const std::size_t slash = path.find_last_of(u"\\/");
        value = slash == std::u16string::npos ? path : path.substr(slash + 1);
      }
      break;
    }
  }
  QDialog::accept();
}

std::vector<std::u16string> LanguageEntries(DesignerStartup& state) {
  std::vector<std::u16string> out;
  for (const LanguageFile& f : LanguageFiles(state)) out.push_back(f.path.empty() ? f.name : f.name + u";" + f.path);
  return out;
}

DesignerLanguage::Chooser MakeLanguageDialogChooser(DesignerStartup& state) {
  return [&state](const std::u16string& current) -> std::optional<std::u16string> {
    const std::vector<std::u16string> entries = LanguageEntries(state);
    if (const char* file = std::getenv("OVN_AUTO_ANSWER"); file && *file) {
      // a recorded start: the dialog is not shown, the first file is taken
      if (entries.empty()) return std::nullopt;
      CDlgLanguage dialog(nullptr);
      dialog.entries = entries;
      dialog.Fill();
      dialog.accept();
      QFile out(QString::fromLocal8Bit(file));
      if (out.open(QIODevice::Append | QIODevice::Text)) out.write(("language\t\t" + Q(dialog.value) + "\n").toUtf8());
      return dialog.value;
    }
    DialogHost host(state);
    CDlgLanguage dialog(&host);
    dialog.entries = entries;
    dialog.value = current;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.value;
  };
}

}  // namespace designer
