#include "modules/dsbridge/ui/ColumnPropertyPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "engine/core/dbtext/ColumnFormat.h"
#include "engine/core/dbtext/FormatRecordText.h"
#include "modules/dsbridge/core/ListText.h"
#include "modules/dsbridge/entry/DbIfSession.h"
#include "ui/format/FormatCellEditor.h"
#include "ui/list/MyListCtrl.h"

namespace dsbridge {

namespace {

constexpr int kCutLength = 50;

// The entries of a comma list in select-list order.
std::vector<std::u16string> ColumnPropertyPageEntries(const std::u16string& list) {
  std::vector<std::u16string> out;
  if (list.empty()) return out;
  std::size_t at = 0;
  while (true) {
    const std::size_t comma = list.find(u',', at);
    out.push_back(list.substr(at, comma == std::u16string::npos ? comma : comma - at));
    if (comma == std::u16string::npos) return out;
    at = comma + 1;
  }
}

std::u16string Entry(const std::u16string& list, int i) {
  const std::vector<std::u16string> e = ColumnPropertyPageEntries(list);
  return i >= 0 && std::size_t(i) < e.size() ? e[std::size_t(i)] : std::u16string();
}

void SetEntry(std::u16string& list, int count, int i, const std::u16string& value) {
  std::vector<std::u16string> e = ColumnPropertyPageEntries(FitListItemCount(list, count, u","));
  e.resize(std::size_t(std::max(count, i + 1)));
  e[std::size_t(i)] = value;
  list.clear();
  for (std::size_t k = 0; k < e.size(); ++k) list += (k ? u"," : u"") + e[k];
}

// "[T].[A]" as the list shows it: "T.A".
QString ShownColumn(const std::u16string& entry) {
  QString s = QString::fromStdU16String(entry);
  s.remove(u'[');
  s.remove(u']');
  return s;
}

}  // namespace

CUIPP_ColumnProperty::CUIPP_ColumnProperty(CUIDSPropSheet& sheet)
    : CUIWizardPage(sheet, "IDD_PP_4_2_COLUMNPROPERTY", "DsBridge_Columns", QStringLiteral("Setup Columns Properties")) {
  list_ = new ui::CMyListCtrl(this);
  list_->setObjectName(QStringLiteral("6061"));
  aliasEdit_ = new QLineEdit(this);
  aliasEdit_->setObjectName(QStringLiteral("6062"));
  aliasEdit_->hide();
  formatEditor_ = new ui::FormatCellEditor(ui::FormatTexts(), this);
  formatEditor_->setObjectName(QStringLiteral("6063"));
  formatEditor_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
}

void CUIPP_ColumnProperty::OnInitDialog() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  list_->setFont(font);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  const struct {
    const char* key;
    int width;
  } headers[] = {{"IDS_DBFIELD", 200}, {"IDS_SAMPLE", 150}, {"IDS_FORMATTEDDATA", 150},
                 {"IDS_FORMAT", 90},   {"IDS_ALIASNAME", 90}, {"IDS_OTHERPROPERTIES", 130}};
  const std::vector<CUSTOM_COLUMN_SETTING>& settings = sheet_.Session().Core().CustomSettings();
  columnCount_ = settings.empty() ? 5 : 6;
  for (int c = 0; c < columnCount_; ++c) list_->InsertColumn(c, sheet_.Text(headers[c].key), Qt::AlignLeft, headers[c].width);
  auto begin = [this](QWidget**, int row, int column, QString* text, std::intptr_t, ui::EditGrid*, int) {
    return BeginEdit(row, column, text);
  };
  auto end = [this](QWidget**, int row, int column, QString* text, std::intptr_t, ui::EditGrid*, int accept) {
    return EndEdit(row, column, text, accept);
  };
  list_->SetValueColumnEditHandlers(kFormat, begin, end, formatEditor_);
  list_->SetValueColumnEditHandlers(kAlias, begin, end, aliasEdit_);
  if (!settings.empty()) {
    settingCombo_ = new QComboBox(this);
    settingCombo_->setObjectName(QStringLiteral("6081"));
    settingCombo_->hide();
    settingCombo_->addItem(QString());
    for (const CUSTOM_COLUMN_SETTING& s : settings) settingCombo_->addItem(QString::fromStdU16String(s.column));
    list_->SetValueColumnEditHandlers(kSetting, begin, end, settingCombo_);
  }
  editing_ = false;
}

void CUIPP_ColumnProperty::OnSetActive() {
  SetWizardButtons(kWizBack | kWizNext);
  if (sheet_.selectList.empty()) return;
  CDbIfSession& s = sheet_.Session();
  s.SetFilter(sheet_.filter);
  s.ClearSelectList();
  s.SetSelectList(sheet_.selectList);
  // Value by value, so that no separator inside a value can shift the samples.
  std::vector<std::u16string> cells;
  samples_.clear();
  if (s.GetRowCells(cells, u"", true)) samples_ = cells;
  const int more = sheet_.sampleRow < 0 ? 1 : sheet_.sampleRow;
  for (int i = 0; i < more && !samples_.empty(); ++i) {
    if (!s.GetRowCells(cells, u"", false)) break;
    samples_ = cells;
  }
  list_->DeleteAllItems();
  const std::vector<CUSTOM_COLUMN_SETTING>& settings = s.Core().CustomSettings();
  std::u16string entry;
  const std::u16string_view select = sheet_.selectList;
  std::size_t at = 0;
  for (int row = 0; at < select.size(); ++row) {
    at += SplitListItem(entry, select.substr(at), u',');
    list_->InsertItem(row, ShownColumn(CUIDSPropSheet::TrimBlanks(entry, true, true)));
    const std::u16string sample = std::size_t(row) < samples_.size() ? samples_[std::size_t(row)] : std::u16string();
    list_->SetItemText(row, kSample, QString::fromStdU16String(sample).left(kCutLength));
    list_->SetItemText(row, kAlias, QString::fromStdU16String(Entry(sheet_.columnAliases, row)));
    if (columnCount_ == 6) {
      const QString name = QString::fromStdU16String(Entry(sheet_.customSettings, row));
      QString shown;
      for (const CUSTOM_COLUMN_SETTING& c : settings)
        if (!name.isEmpty() && QString::fromStdU16String(c.name).compare(name, Qt::CaseInsensitive) == 0)
          shown = QString::fromStdU16String(c.column);
      list_->SetItemText(row, kSetting, shown);
    }
    ShowFormatted(row, Entry(sheet_.columnFormats, row));
  }
  list_->AutoSizeColumns(2);
}

void CUIPP_ColumnProperty::ShowFormatted(int row, const std::u16string& format) {
  const std::u16string sample = std::size_t(row) < samples_.size() ? samples_[std::size_t(row)] : std::u16string();
  QString kind, formatted = QString::fromStdU16String(sample);
  if (!format.empty() && (format[0] == u'N' || format[0] == u'T')) {
    kind = sheet_.Text(format[0] == u'N' ? "IDS_NUMBER" : "IDS_TEXT");
    formatted = QString::fromStdU16String(ovn::dbtext::ApplyColumnFormat(sample, format));
  } else if (!format.empty()) {
    formatted.clear();
  }
  list_->SetItemText(row, kFormat, kind);
  list_->SetItemText(row, kFormatted, formatted.left(kCutLength));
}

int CUIPP_ColumnProperty::BeginEdit(int row, int column, QString* text) {
  if (editing_) {
    QApplication::beep();
    return 0;
  }
  if (column == kFormat) {
    formatEditor_->Begin(ovn::dbtext::FormatToRecord(Entry(sheet_.columnFormats, row)), *text, list_);
  } else if (column == kAlias) {
    aliasEdit_->setText(*text);
    aliasEdit_->selectAll();
  } else if (column == kSetting && settingCombo_) {
    const int entry = text->isEmpty() ? 0 : settingCombo_->findText(*text, Qt::MatchExactly);
    settingCombo_->setCurrentIndex(entry < 0 ? 0 : entry);
  }
  editing_ = true;
  return 1;
}

void CUIPP_ColumnProperty::Refuse(const char* key) {
  QMessageBox box(QMessageBox::Critical, sheet_.Text("ERROR"), sheet_.Text(key), QMessageBox::Ok, this);
  box.exec();
  refused_ = true;
}

int CUIPP_ColumnProperty::EndEdit(int row, int column, QString* text, int accept) {
  if (!editing_) {
    QApplication::beep();
    return 0;
  }
  refused_ = false;
  editing_ = false;
  if (!accept) return 0;
  const int rows = list_->GetItemCount();
  if (column == kFormat) {
    const ui::FormatRecord& record = formatEditor_->Record();
    if (record.kind == ui::FormatRecord::kNone) {
      QApplication::beep();
      return 0;
    }
    const std::u16string format = ovn::dbtext::RecordToFormat(record);
    SetEntry(sheet_.columnFormats, rows, row, format);
    ShowFormatted(row, format);
    *text = list_->GetItemText(row, kFormat);
    return 1;
  }
  if (column == kAlias) {
    QString alias = aliasEdit_->text();
    for (int r = 0; r < rows; ++r) {
      if (r == row || alias.isEmpty() || list_->GetItemText(r, kAlias).compare(alias, Qt::CaseInsensitive) != 0) continue;
      Refuse("IDS_ALIASALREADYEXISTS");
      alias += u'_';
      break;
    }
    *text = alias;
    SetEntry(sheet_.columnAliases, rows, row, alias.toStdU16String());
    return 1;
  }
  if (column == kSetting && settingCombo_) {
    const std::vector<CUSTOM_COLUMN_SETTING>& settings = sheet_.Session().Core().CustomSettings();
    int k = settingCombo_->currentIndex() - 1;
    if (k >= 0 && std::size_t(k) < settings.size() && settings[std::size_t(k)].flag == 1) {
      const QString shown = QString::fromStdU16String(settings[std::size_t(k)].column);
      for (int r = 0; r < rows; ++r) {
        if (r == row || list_->GetItemText(r, kSetting) != shown) continue;
        Refuse("IDS_OPTIONALREADYDEFINED");
        k = -1;
        break;
      }
    }
    const bool chosen = k >= 0 && std::size_t(k) < settings.size();
    *text = chosen ? QString::fromStdU16String(settings[std::size_t(k)].column) : QString();
    SetEntry(sheet_.customSettings, rows, row, chosen ? settings[std::size_t(k)].name : std::u16string());
    return 1;
  }
  return 0;
}

int CUIPP_ColumnProperty::RowCount() const { return list_->GetItemCount(); }
int CUIPP_ColumnProperty::ListColumnCount() const { return list_->GetColumnCount(); }
QString CUIPP_ColumnProperty::Cell(int row, int column) const { return list_->GetItemText(row, column); }
bool CUIPP_ColumnProperty::StartEdit(int row, int column) { return list_->BeginEdit(row, column, false); }
void CUIPP_ColumnProperty::StopEdit(int accept) { list_->EndEdit(accept); }

bool CUIPP_ColumnProperty::FinishEdit() {
  if (!list_->Editing()) return true;
  list_->EndEdit(1);
  return !refused_;
}

}  // namespace dsbridge
