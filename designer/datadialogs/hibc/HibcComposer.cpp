#include "designer/datadialogs/hibc/HibcComposer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/barcode/BarRecord.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/sheet/Refusal.h"
#include "ui/QtText.h"

namespace designer {

using namespace hibcdlg;
using ui::Named;

namespace {

constexpr int kEanUccBox = 4082;  // on the Codablock page
constexpr int kCodablockTextChars = 299, kBarcodeTextChars = 499;
constexpr int kKeepFormatBit = 0x40;
constexpr char kHintProperty[] = "hibcHint";

constexpr tagDIALOGTEXT kTexts[] = {
    {0, engtext::IDS_HIBC_HEADING}, {1627, engtext::IDS_HIBCKEEPFORMAT}, {0, 0}};

using ui::Q;

void Check(QRadioButton* radio, bool on) {
  const QSignalBlocker block(radio);
  radio->setChecked(on);
}

QRadioButton* HibcComposerRadio(const QString& text, int id, QWidget* parent) {
  auto* r = Named(new QRadioButton(text, parent), id);
  r->setAutoExclusive(false);  // the model decides which button is checked
  return r;
}

// A box of radio buttons named by their numbers (the box too, unless 0), into `out`.
// Titles and captions are text numbers.
QGroupBox* Group(const DialogHost& host, int title, int id, std::initializer_list<std::pair<int, int>> radios,
                 QRadioButton** out, Qt::Orientation orientation, QWidget* parent) {
  auto* box = new QGroupBox(host.QText(title), parent);
  if (id) Named(box, id);
  QBoxLayout* layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                                     : static_cast<QBoxLayout*>(new QVBoxLayout(box));
  for (const auto& [text, number] : radios) {
    *out = HibcComposerRadio(host.QText(text), number, box);
    layout->addWidget(*out++);
  }
  return box;
}

}  // namespace

CDlgBHIBC::CDlgBHIBC(QWidget* parent, CLabel& label, HibcComposition& composition, const DialogHost& host,
                     TaskMessageFunction ask)
    : QDialog(parent), label_(label), composition_(composition), host_(host), ask_(std::move(ask)) {
  setWindowTitle(host.QText(engtext::IDS_HIBC_HEADING));
  auto* top = new QVBoxLayout(this);

  using namespace engtext;
  top->addWidget(Group(host_, IDS_HIBC_STRUCTURETYPE, 0,
                       {{IDS_HIBC_PRIMARY, 1612}, {IDS_HIBC_SECONDARY, 1613}, {IDS_HIBC_PRIMARYANDSECONDARY, 1614}},
                       types_, Qt::Horizontal, this));
  auto* forms = new QHBoxLayout;
  priGroup_ = Group(host_, IDS_HIBC_PRIMARY, 16671, {{IDS_HIBCLIC, 1615}, {IDS_HIBC_SCC14, 1616}}, priForms_,
                    Qt::Vertical, this);
  secGroup_ =
      Group(host_, IDS_HIBC_SECONDARY, 16672, {{IDS_HIBCLIC, 1617}, {IDS_HIBC_AI22, 1618}, {IDS_HIBC_AI240, 1619}},
            secForms_, Qt::Vertical, this);
  forms->addWidget(priGroup_);
  forms->addWidget(secGroup_);
  keep_ = Named(new QCheckBox(host_.QText(engtext::IDS_HIBCKEEPFORMAT), this), 1627);
  forms->addWidget(keep_);
  top->addLayout(forms);

  // The pages take their model before the set-up fills it, so that they bind to it.
  auto* pages = new QHBoxLayout;
  auto* priSlot = new QVBoxLayout;
  auto* secSlot = new QVBoxLayout;
  licPri = new CDlgLICPriDlgProc(*this, this);
  eanPri = new CDlgEANPriDlgProc(*this, this);
  licSec = new CDlgLICSecDlgProc(*this, this);
  ai22 = new CDlgEAN22DlgProc(*this, this);
  ai240 = new CDlgEAN240DlgProc(*this, this);
  priSlot->addWidget(licPri);
  priSlot->addWidget(eanPri);
  priSlot->addStretch();
  secSlot->addWidget(licSec);
  secSlot->addWidget(ai22);
  secSlot->addWidget(ai240);
  secSlot->addStretch();
  pages->addLayout(priSlot);
  pages->addLayout(secSlot);
  top->addLayout(pages);

  hint_ = Named(new QLabel(this), 16676);
  hint_->setAlignment(Qt::AlignCenter);
  top->addWidget(hint_);
  blocked_ = new QLabel(this);
  blocked_->setObjectName("blocked");
  blocked_->setWordWrap(true);
  top->addWidget(blocked_);
  auto* buttons = AddOkCancel(this, 0, host_);
  // F1 opens the help of the page that holds the focus, else the composer's own
  ui::InstallHelpKey(this, [this] {
    int id = kDialogId;
    for (const CDlgHibcPage* page : std::initializer_list<const CDlgHibcPage*>{licPri, eanPri, licSec, ai22, ai240})
      if (page->isAncestorOf(QApplication::focusWidget())) id = page->TemplateId();
    host_.ShowDialogHelp(id);
  });
  ok_ = buttons->button(QDialogButtonBox::Ok);
  top->addWidget(buttons);
  SetDialogItemTexts(this, kTexts, host_);

  const Type typeOf[3] = {Type::kPrimary, Type::kSecondary, Type::kConcatenation};
  for (int i = 0; i < 3; ++i)
    connect(types_[i], &QRadioButton::clicked, this, [this, t = typeOf[i]] {
      model_.ChooseType(t);
      Changed();
    });
  connect(priForms_[0], &QRadioButton::clicked, this, [this] { Changed(); });
  connect(priForms_[1], &QRadioButton::clicked, this, [this] { Changed(); });
  connect(secForms_[0], &QRadioButton::clicked, this, [this] { Changed(); });
  connect(secForms_[1], &QRadioButton::clicked, this, [this] {
    model_.ChooseSecondary(SecForm::kAi22);
    Changed();
  });
  connect(secForms_[2], &QRadioButton::clicked, this, [this] {
    model_.ChooseSecondary(SecForm::kAi240);
    Changed();
  });
  connect(keep_, &QCheckBox::toggled, this, [this](bool on) { model_.keepFormat = on; });

  PrepareEngine(label_.Hibc(), Caller{composition_.codablock, composition_.barType}, composition_.fieldName);
  if (composition_.codablock) {
    const auto* box = ui::Control<QCheckBox>(parent, kEanUccBox);
    SetupForCodablock(box ? box->isChecked() : !(composition_.structureFlags & kHibcLicForm));
  } else {
    SetupForBarcode();
  }
  Changed();
}

bool CDlgBHIBC::GoOnWithBadText() {
  const TaskMessage m{host_.Text(engtext::IDS_HIBC_INCORRECTFORMAT) + u"\n\n" +
                          host_.Text(engtext::IDS_WOULDYOULIKETOCONTINUE),
                      host_.Text(engtext::IDS_ERROR), kIconWarning, kButtonsYesNo};
  const int answer = ask_ ? ask_(m) : host_.Message(m, this);
  return answer == kResultYes;
}

void CDlgBHIBC::SetupForCodablock(bool eanUcc) {
  model_.SetUp(Caller{.codablock = true, .eanUcc = eanUcc});
  const std::u16string text = composition_.data.substr(0, kCodablockTextChars);
  if (text.empty()) return;
  const std::uint8_t mask = eanUcc ? composition_.record.ean.variableMask : composition_.record.lic.variableMask;
  model_.keepFormat = composition_.keepFormat || (mask & kKeepFormatBit);
  if (!IsHibcTextValid(true, false, eanUcc, text) && !GoOnWithBadText()) {
    refusedAtOpen_ = true;
    return;
  }
  PutTextIntoPages(model_, true, false, eanUcc, text);
  SetVariableBoxes(model_, mask, eanUcc);
}

void CDlgBHIBC::SetupForBarcode() {
  model_.keepFormat = composition_.keepFormat;
  model_.SetUp(Caller{.barType = composition_.barType});
  const std::u16string text = composition_.data.substr(0, kBarcodeTextChars);
  if (text.empty()) return;
  const std::uint8_t flags = composition_.structureFlags;
  const bool concatenated = flags & kHibcPriSec, primary = flags & kHibcPrimary, lic = flags & kHibcLicForm;
  if (!IsHibcTextValid(concatenated, primary, !lic, text) && !GoOnWithBadText()) {
    refusedAtOpen_ = true;
    return;
  }
  model_.OpenStored(concatenated, primary, lic, text);
  const bool ean = model_.pri == PriForm::kScc14 || model_.sec == SecForm::kAi22 || model_.sec == SecForm::kAi240;
  SetVariableBoxes(model_, ean ? composition_.record.ean.variableMask : composition_.record.lic.variableMask, ean);
}

void CDlgBHIBC::BindEdit(QLineEdit* edit, int hint, Field field, Filter filter) {
  edit->setProperty(kHintProperty, hint);
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textEdited, this, [this, edit, field, filter](const QString& typed) {
    ui::ClearRefusals(this);
    const Edited e = filter(typed.toStdU16String());
    field() = e.text;
    if (e.reason != Refused::kNone) {
      // the old dialogs only beeped; the reason is shown beside the edit as well
      QApplication::beep();
      ui::ShowNote({Q(RefusedText(e.reason, [this](int n) { return host_.Text(n); })), edit});
    }
    Changed();
  });
}

void CDlgBHIBC::BindBox(QCheckBox* box, Flag flag) {
  connect(box, &QCheckBox::toggled, this, [flag](bool on) { flag() = on; });
}

bool CDlgBHIBC::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    const QVariant hint = watched->property(kHintProperty);
    if (hint.isValid()) hint_->setText(host_.QText(hint.toInt()));
  } else if (event->type() == QEvent::FocusOut && watched->property(kHintProperty).isValid()) {
    hint_->clear();
  }
  return QDialog::eventFilter(watched, event);
}

QString CDlgBHIBC::Text(int number) const { return host_.QText(number); }

void CDlgBHIBC::Changed() {
  const Blocked why = Refresh(model_, label_.Hibc());
  ok_->setEnabled(why == Blocked::kNone);
  // incomplete pages only disable OK; a secondary that cannot link says why
  if (why == Blocked::kNoPrimary) {
    blocked_->setText(Q(BlockedText(why, [this](int n) { return host_.Text(n); })));
  } else {
    blocked_->clear();
  }
  Show();
}

void CDlgBHIBC::Show() {
  const Offer o = model_.Offered();
  const Shown v = model_.Visible();
  const bool typeShown[3] = {o.primary, o.secondary, o.concatenation};
  const Type typeOf[3] = {Type::kPrimary, Type::kSecondary, Type::kConcatenation};
  for (int i = 0; i < 3; ++i) {
    types_[i]->setVisible(typeShown[i]);
    Check(types_[i], model_.type == typeOf[i]);
  }
  priGroup_->setVisible(o.priGroup);
  secGroup_->setVisible(o.secGroup);
  priForms_[0]->setVisible(o.priLic);
  priForms_[1]->setVisible(o.priScc);
  secForms_[0]->setVisible(o.secLic);
  secForms_[1]->setVisible(o.secAi22);
  secForms_[2]->setVisible(o.secAi240);
  Check(priForms_[0], model_.pri == PriForm::kLic);
  Check(priForms_[1], model_.pri == PriForm::kScc14);
  Check(secForms_[0], model_.sec == SecForm::kLic);
  Check(secForms_[1], model_.sec == SecForm::kAi22);
  Check(secForms_[2], model_.sec == SecForm::kAi240);
  {
    const QSignalBlocker block(keep_);
    keep_->setChecked(model_.keepFormat);
  }
  licPri->setVisible(v.licPri);
  eanPri->setVisible(v.eanPri);
  licSec->setVisible(v.licSec);
  ai22->setVisible(v.ai22);
  ai240->setVisible(v.ai240);
  for (CDlgHibcPage* page : std::initializer_list<CDlgHibcPage*>{licPri, eanPri, licSec, ai22, ai240})
    page->Show(model_);
}

void CDlgBHIBC::accept() {
  if (Refresh(model_, label_.Hibc()) != Blocked::kNone) return;
  const Composed c = Compose(model_, label_.Hibc());
  if (!c.ok) return;
  const Filled f = FillRecord(model_);
  composition_.data = c.data;
  composition_.format = c.format;
  composition_.record = f.record;
  composition_.keepFormat = model_.keepFormat;
  composition_.twoRows = c.twoRows;
  if (!composition_.codablock) {
    const StructType t = model_.Structure();
    std::uint8_t flags = composition_.structureFlags & ~(kHibcLicForm | kHibcPrimary | kHibcPriSec);
    if (t == kLicPri || t == kEanPri)
      flags |= kHibcPrimary;
    else if (t != kLicSec && t != kEanSec)
      flags |= kHibcPriSec;
    if (t == kLicPri || t == kLicSec || t == kLicConc) flags |= kHibcLicForm;
    composition_.structureFlags = flags;
    composition_.dataSource = kDataOperator;
  }
  QDialog::accept();
}

bool ShowHibcComposer(QWidget* parent, CLabel& label, HibcComposition& composition, const DialogHost& host,
                      const std::function<int(CDlgBHIBC&)>& run) {
  CDlgBHIBC dialog(parent, label, composition, host);
  if (dialog.RefusedAtOpen()) return false;
  return (run ? run(dialog) : dialog.exec()) == QDialog::Accepted;
}

std::function<bool(QWidget* parent, CLabel& label, HibcComposition& composition)> HibcComposerCall(
    const DialogHost& host) {
  return [&host](QWidget* parent, CLabel& label, HibcComposition& composition) {
    return ShowHibcComposer(parent, label, composition, host);
  };
}

}  // namespace designer
