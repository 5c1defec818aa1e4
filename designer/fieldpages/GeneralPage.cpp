#include "designer/fieldpages/GeneralPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/datadialogs/Lengths.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/widgets/LengthStepper.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;

constexpr int kNameEdit = 1451, kNameCaption = 1480;
constexpr int kColourControls[] = {3800, 3801, 1792};
constexpr int kNameChars = 99;

using ui::Q;

}  // namespace

CPrpFldGeneralPage::CPrpFldGeneralPage(FieldEditSession& session, const DialogHost& host)
    : OvnPage(kDialogId, ui::ApplyWhen::Always), session_(session), host_(host) {
  auto* grid = new QGridLayout(this);
  captionX_ = Named(new QLabel(host_.QText(engtext::IDS_TXXPOSITION), this), 1000);
  x_ = Named(new ui::LengthStepper(this), 1001);
  unitX_ = Named(new QLabel(host_.QText(engtext::IDS_MM), this), 5000);
  captionY_ = Named(new QLabel(host_.QText(engtext::IDS_TXYPOSITION), this), 1003);
  y_ = Named(new ui::LengthStepper(this), 1004);
  unitY_ = Named(new QLabel(host_.QText(engtext::IDS_MM), this), 5001);
  for (ui::LengthStepper* s : {x_, y_}) s->SetFloor(0);  // the arrows never make a position negative
  grid->addWidget(captionX_, 0, 0);
  grid->addWidget(x_, 0, 1);
  grid->addWidget(unitX_, 0, 2);
  grid->addWidget(captionY_, 1, 0);
  grid->addWidget(y_, 1, 1);
  grid->addWidget(unitY_, 1, 2);
  locked_ = Named(new QCheckBox(host_.QText(engtext::IDS_LOCKED), this), 1459);
  disablePrinting_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKDISABLEPRINTING), this), 1455);
  preprinted_ = Named(new QCheckBox(host_.QText(engtext::IDS_PREPRINTED), this), 1458);
  skipDisplay_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKDONOTDISPLAY), this), 1197);
  backside_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKFIELDONBACKSIDE), this), 1460);
  backside_->hide();
  int row = 2;
  for (QCheckBox* box : {locked_, disablePrinting_, preprinted_, skipDisplay_, backside_})
    grid->addWidget(box, row++, 0, 1, 3);
  grid->setRowStretch(row, 1);

  connect(disablePrinting_, &QCheckBox::toggled, this, [this](bool on) {
    disabled = on;
    EnableRule();
  });
  connect(locked_, &QCheckBox::toggled, this, [this](bool on) {
    locked = on;
    EnableRule();
  });
  connect(backside_, &QCheckBox::toggled, this, [this](bool on) {
    session_.Copy().MoveFieldToSide(on);
    EnableRule();
  });
  connect(preprinted_, &QCheckBox::toggled, this, [this](bool on) {
    OnPreprinted(on);
    EnableRule();
  });
}

bool CPrpFldGeneralPage::Metric() const { return host_.IsMetric(); }

void CPrpFldGeneralPage::Fill() {
  CField& copy = session_.Copy();
  if (QWidget* caption = ui::Control(namePage_, kNameCaption)) {
    const QString text = host_.QText(engtext::IDS_TXNAME);
    if (!text.isEmpty()) SetControlText(caption, text);
  }
  const QString position = host_.QText(engtext::IDS_POSITION);
  const QString x = host_.QText(engtext::IDS_AXISX), y = host_.QText(engtext::IDS_AXISY);
  if (position.endsWith(u' ')) {
    captionX_->setText(position + x);
    captionY_->setText(position + y);
  } else {
    captionX_->setText(x + u' ' + position);
    captionY_->setText(y + u' ' + position);
  }
  locked = copy.GetLocked();
  preprinted = copy.GetPrePrinted();
  disabled = copy.IsFieldDisabled();
  if (auto* name = ui::Control<QLineEdit>(namePage_, kNameEdit)) {
    name->setMaxLength(kNameChars);
    name->setText(Q(copy.FieldName()));
    if (auto* filtered = dynamic_cast<ui::CEditFieldName*>(name)) {
      filtered->mode = ui::CEditFieldName::kName;
    } else if (!name->property("ovnNameFilter").toBool()) {
      // a plain edit on the name page gets the same filter
      name->setProperty("ovnNameFilter", true);
      connect(name, &QLineEdit::textEdited, name, [name](const QString& text) {
        const QString kept = ui::CEditFieldName::Filter(text, ui::CEditFieldName::kName);
        if (kept != text) name->setText(kept);
      });
    }
  }
  disablePrinting_->setChecked(disabled);
  preprinted_->setChecked(preprinted);
  locked_->setChecked(locked);
  skipDisplay_->setChecked(copy.Record().skipDisplay);
  const bool twoSided = session_.Label().IsDoubleSidedLabel() != 0;
  backside_->setVisible(twoSided);
  backside_->setChecked(twoSided && copy.IsFieldOnBackSide());
  std::u16string unit = host_.Text(Metric() ? engtext::IDS_MM : engtext::IDS_INCH);
  if (!unit.empty()) {
    unit.resize(std::min<std::size_t>(unit.size(), 10));
    unitX_->setText(Q(unit));
    unitY_->setText(Q(unit));
  }
  SetStepperLength(*x_, copy.Record().box.left, Metric());
  SetStepperLength(*y_, copy.Record().box.top, Metric());
  filledX_ = x_->text();
  filledY_ = y_->text();
  if (!copy.IsFieldPrintable()) {
    preprinted_->hide();
    disablePrinting_->hide();
  }
}

void CPrpFldGeneralPage::AfterFill() { EnableRule(); }

void CPrpFldGeneralPage::EnableRule() {
  if (Initialising()) return;
  if (preprinted_->isChecked()) {
    disablePrinting_->setChecked(true);
    disablePrinting_->setEnabled(false);
  } else {
    disablePrinting_->setEnabled(true);
  }
}

void CPrpFldGeneralPage::ShowColourControls(bool shown) {
  for (int id : kColourControls)
    if (QWidget* w = ui::Control(namePage_, id)) w->setVisible(shown);
}

void CPrpFldGeneralPage::OnPreprinted(bool checked) {
  CField& copy = session_.Copy();
  if (checked) {
    preprinted = 1;
    disabled = 1;
    disablePrinting_->setChecked(true);
    copy.Record().prePrinted = 1;
    session_.SetFullPalette(true);
    ShowColourControls(true);
  } else {
    preprinted = 0;
    copy.Record().prePrinted = 0;
    session_.SetFullPalette(false);
    session_.SetColourContext(0);
    ShowColourControls(LabelPrinter(session_.Label()).Palette().size() > 2);
  }
}

std::optional<ui::Refusal> CPrpFldGeneralPage::Apply() {
  CField& copy = session_.Copy();
  auto* nameEdit = ui::Control<QLineEdit>(namePage_, kNameEdit);
  const std::u16string name = nameEdit ? nameEdit->text().left(kNameChars).toStdU16String() : std::u16string();
  if (nameEdit && QString::fromStdU16String(name).compare(Q(copy.FieldName()), Qt::CaseInsensitive) != 0 &&
      session_.Label().FieldNameAlreadyExists(name.c_str())) {
    const std::u16string text = host_.Text(engtext::IDS_ANOTHERFIELDHASSAMENAME) + u"\n\"" + name + u"\"";
    host_.Error(text, window());
    return ui::Refusal{Q(text), nameEdit};
  }
  // both positions are read before anything is written: an unreadable one moves nothing
  const RECT& was = copy.Record().box;
  const std::optional<int> x = x_->text() == filledX_ ? std::optional<int>(was.left) : StepperLength(*x_, Metric());
  const std::optional<int> y = y_->text() == filledY_ ? std::optional<int>(was.top) : StepperLength(*y_, Metric());
  for (auto [value, edit, caption] : {std::tuple{x, x_, captionX_}, std::tuple{y, y_, captionY_}}) {
    if (value) continue;
    const QString text = host_.QText(engtext::IDS_INPUTFORMATWRONG) + ": " + caption->text() + " \"" +
                         static_cast<QAbstractSpinBox*>(edit)->text() + "\"";
    return ui::Refusal{text, edit};
  }
  if (nameEdit) copy.SetFieldName(name.c_str());
  copy.Record().skipDisplay = skipDisplay_->isChecked() ? 1 : 0;
  RECT& box = copy.Record().box;
  const int dx = *x - box.left, dy = *y - box.top;
  box.left += dx;
  box.right += dx;
  box.top += dy;
  box.bottom += dy;
  copy.Record().prePrinted = preprinted ? 1 : 0;
  copy.Record().printDisabled = disabled ? 1 : 0;
  copy.Record().locked = locked ? 1 : 0;
  copy.UpdatePosOfLinkedFields();
  return std::nullopt;
}

}  // namespace designer
