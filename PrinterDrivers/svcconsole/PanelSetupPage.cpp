#include "PrinterDrivers/svcconsole/PanelSetupPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/svcconsole/PanelReply.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"

namespace svc {

namespace {

constexpr int kSpDefaults = 3087;
constexpr std::uint32_t kSpAfterDefaultsMs = 500;

QString Words(const PanelSession& s, int number) { return QString::fromLocal8Bit(s.Text(number)); }

template <class W>
W* NamedControl(W* w, int id) {
  if (id) w->setObjectName(QString::number(id));
  return w;
}

// The wait cursor for as long as the printer is asked.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

PanelSetupPage::PanelSetupPage(PanelSession& session, SetupPageLayout layout)
    : OvnPage(layout.templateId, ui::ApplyWhen::Always), session_(session), layout_(std::move(layout)) {
  setObjectName(QString::number(layout_.templateId));
  Build();
}

void PanelSetupPage::Build() {
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  int row = 0;
  for (int text : layout_.labelTexts) grid->addWidget(new QLabel(Words(session_, text), this), row++, 0);
  for (const SetupValue& v : layout_.values) {
    const QString words = Words(session_, v.text);
    if (v.kind == SetupValue::Kind::Check) {
      auto* box = NamedControl(new QCheckBox(v.label ? QString() : words, this), v.control);
      box->setChecked(v.initial != 0);
      connect(box, &QCheckBox::toggled, this, [this] { Changed(); });
      if (v.label) grid->addWidget(NamedControl(new QLabel(words, this), v.label), row, 0);
      grid->addWidget(box, row, 1);
    } else {
      grid->addWidget(NamedControl(new QLabel(words, this), v.label), row, 0);
      if (v.kind == SetupValue::Kind::Combo) {
        auto* combo = NamedControl(new QComboBox(this), v.control);
        for (const std::string& e : v.entries) combo->addItem(QString::fromLocal8Bit(e));
        for (int text : v.entryTexts) combo->addItem(Words(session_, text));
        combo->setCurrentIndex(v.initial);
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
        grid->addWidget(combo, row, 1);
      } else {
        auto* edit = NamedControl(new QLineEdit(QString::fromLocal8Bit(v.initialText), this), v.control);
        edit->setMaxLength(v.maxLength);
        connect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });
        grid->addWidget(edit, row, 1);
      }
    }
    if (v.rangeText) grid->addWidget(NamedControl(new QLabel(Words(session_, v.rangeText), this), v.rangeLabel), row, 2);
    ++row;
  }
  if (layout_.defaults) {
    auto* defaults = NamedControl(new QPushButton(Words(session_, IDS_PANEL_SU_DEFAULTS), this), kSpDefaults);
    connect(defaults, &QPushButton::clicked, this, [this] { RestoreDefaults(); });
    outer->addWidget(defaults);
  }
  outer->addStretch();
}

QWidget* PanelSetupPage::ControlOf(const SetupValue& v) const {
  return findChild<QWidget*>(QString::number(v.control));
}

void PanelSetupPage::Changed() {
  if (Initialising()) return;
  const bool first = !modified_;
  modified_ = true;
  if (first && onModified) onModified();
}

void PanelSetupPage::Fill() {
  if (!ReadValues() && layout_.closeOnFailure && onFirstReadFailed) onFirstReadFailed();
}

bool PanelSetupPage::ReadValues() {
  if (layout_.group.empty()) return true;
  std::string reply;
  {
    BusyCursor busy;
    session_.channel.Send(session_.Command(layout_.group + "O"));
    reply = session_.channel.ReadReply();
  }
  // a ZE4000 answers its setup read "{PS" and the values, without a count
  const bool bare = !layout_.counted || (!session_.printer.angle && reply.rfind("{PS", 0) == 0 && IsZe4000(session_.printer.model));
  if (bare && reply.rfind("{PS", 0) == 0) reply.erase(1, 2);
  ReplyFields f;
  const int read = reply.empty() ? 0 : ParseReply(&f, reply, bare ? layout_.count : 0, ',');
  bool ok = true;
  if (reply.empty()) {
    session_.ErrorBox("SVCPANELSETUPREAD", session_.Text(layout_.noReply));
    ok = false;
  } else if (f.count != layout_.count || read != layout_.count) {
    session_.ErrorBox("SVCPANELSETUPREAD", session_.Text(layout_.wrongCount));
    ok = false;
  }
  InitGuard loading(*this);
  for (std::size_t i = 0; i < f.values.size() && i < layout_.values.size(); ++i) {
    const SetupValue& v = layout_.values[i];
    const std::string& value = f.values[i];
    QWidget* w = ControlOf(v);
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      box->setChecked(ParseNumber(value).value_or(0) != 0);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->setText(QString::fromLocal8Bit(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (v.asIndex) {
        const std::optional<int> n = ParseNumber(value);
        combo->setCurrentIndex(n && *n < combo->count() ? *n : -1);
      } else if (v.asNumber) {
        const std::optional<int> n = ParseNumber(value);
        combo->setCurrentIndex(n ? combo->findText(QString::number(*n), Qt::MatchExactly) : -1);
      } else {
        combo->setCurrentIndex(combo->findText(QString::fromLocal8Bit(value), Qt::MatchExactly));
      }
    }
  }
  return ok;
}

std::vector<std::string> PanelSetupPage::Values() const {
  std::vector<std::string> values;
  for (const SetupValue& v : layout_.values) {
    QWidget* w = ControlOf(v);
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      values.push_back(box->isChecked() ? "1" : "0");
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      values.push_back(edit->text().toLocal8Bit().toStdString());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // a combo box without a choice sends an empty value, which the printer refuses
      if (v.asIndex)
        values.push_back(combo->currentIndex() < 0 ? std::string() : std::to_string(combo->currentIndex()));
      else
        values.push_back(combo->currentText().toLocal8Bit().toStdString());
    }
  }
  return values;
}

void PanelSetupPage::RestoreDefaults() {
  {
    BusyCursor busy;
    session_.channel.Send(session_.Command(layout_.group + "*"));
    PanelChannel::Pause(kSpAfterDefaultsMs);
  }
  ReadValues();
}

std::optional<ui::Refusal> PanelSetupPage::Apply() {
  if (!modified_ || !layout_.writes || layout_.group.empty()) return std::nullopt;
  const std::vector<std::string> values = Values();
  for (std::size_t i = 0; i < layout_.values.size(); ++i) {
    const SetupValue& v = layout_.values[i];
    const std::optional<int> n = ParseNumber(values[i]);
    if (layout_.rule == SetupRule::SeparationSteps && v.control == 3085 && (!n || *n < 1))
      return ui::Refusal{Words(session_, IDS_PANEL_GE_BADSEPARATION), ControlOf(v)};
    if (layout_.rule == SetupRule::HeadResistance && v.control == 3047 && (!n || *n < 1075 || *n > 1455))
      return ui::Refusal{Words(session_, IDS_PANEL_SE_BADRESISTANCE) + QString::fromLocal8Bit(values[i]), ControlOf(v)};
  }
  std::string command = layout_.group + "I," + std::to_string(values.size());
  for (const std::string& value : values) command += "," + value;
  session_.channel.Send(session_.Command(command));
  modified_ = false;
  return std::nullopt;
}

}  // namespace svc
