#include "designer/fieldpages/media/MagStripePage.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldNameCombo.h"
#include "designer/fieldpages/PageRows.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/media/MediaRules.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/fields/FldMagStripe.h"
#include "engine/label/model/FieldRecord.h"
#include "engine/label/model/Label.h"
#include "platform/memory/GlobalMem.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/EditFieldName.h"

namespace designer {
namespace {

using media::TrackFormat;
using ui::Named;

struct TrackIds {
  int enabled, iso, hex, content, source, name, group;
};
constexpr TrackIds kIds[3] = {{8202, 8203, 8204, 8201, 8216, 8219, 8230},
                              {8206, 8207, 8208, 8205, 8220, 8223, 8209},
                              {8212, 8213, 8214, 8211, 8226, 8229, 8215}};
// Each track's field separator, offered as a quoted literal in the field name list.
constexpr const char16_t* kSeparators[3] = {u"\"^\"", u"\"=\"", u"\"=\""};
// The controls that show one property each.
constexpr PageRow kStripeRows[] = {
    {.control = 8231,
     .caption = engtext::IDS_CHKDISPLAYASSINGLESTRIPE,
     .kind = ControlKind::Check,
     .property = magstripe::kPropSingleStripe},
};
constexpr int kShownChars = 200;
// what the page reads of a column's value and of an other-fields preview
constexpr int kDatabaseValueChars = 200;
constexpr int kPreviewChars = 799;

CFldMagStripe& Mag(FieldEditSession& s) { return static_cast<CFldMagStripe&>(s.Copy()); }

}  // namespace

CPrpFldMagStripePage::CPrpFldMagStripePage(FieldEditSession& session, const DialogHost& host, QPushButton* okButton)
    : OvnPage(kDialogId, ui::ApplyWhen::Always), session_(session), host_(host), ok_(okButton) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_TXNAME), this), 1480), 0, 0);
  auto* nameEdit = Named(new ui::CEditFieldName(this), 1451);
  nameEdit->setMaxLength(100);
  grid->addWidget(nameEdit, 0, 1);
  const QString track = host.QText(engtext::IDS_TRACK), data = host.QText(engtext::IDS_DATA);
  for (int t = 0; t < 3; ++t) {
    Track& k = tracks_[t];
    const TrackIds& id = kIds[t];
    k.group = Named(new QGroupBox(QStringLiteral("%1 %2 %3").arg(track).arg(t + 1).arg(data).trimmed(), this), id.group);
    auto* g = new QGridLayout(k.group);
    k.enabled = Named(new QCheckBox(host_.QText(engtext::IDS_CHKENABLED), k.group), id.enabled);
    k.iso = Named(new QCheckBox(host_.QText(engtext::IDS_CHKISOFORMAT), k.group), id.iso);
    k.hex = Named(new QCheckBox(host_.QText(engtext::IDS_CHKBINARYHEXFORMAT), k.group), id.hex);
    k.sourceLabel = new QLabel(host_.QText(engtext::IDS_STATUS_TXDATATYPE), k.group);
    k.source = Named(new DataSourceCombo(datasource::MagStripeCodec(), k.group), id.source);
    k.source->Fill(host);
    k.nameLabel = new QLabel(host_.QText(engtext::IDS_FIELDNAME), k.group);
    k.name = Named(new OtherFieldsCombo(k.group), id.name);
    k.name->lineEdit()->setMaxLength(magstripe::kNameChars - 1);
    k.contentLabel = new QLabel(host_.QText(engtext::IDS_CONTENT), k.group);
    k.content = Named(new QLineEdit(k.group), id.content);
    g->addWidget(k.enabled, 0, 0);
    g->addWidget(k.iso, 0, 1);
    g->addWidget(k.hex, 0, 2);
    g->addWidget(k.sourceLabel, 1, 0);
    g->addWidget(k.source, 1, 1);
    g->addWidget(k.nameLabel, 2, 0);
    g->addWidget(k.name, 2, 1, 1, 2);
    g->addWidget(k.contentLabel, 3, 0);
    g->addWidget(k.content, 3, 1, 1, 2);
    grid->addWidget(k.group, 1 + t, 0, 1, 2);

    connect(k.enabled, &QCheckBox::toggled, this, [this, t](bool on) {
      Track& k = tracks_[t];
      if (on) {
        // track 3 is binary by default; an ISO-only track stays ISO
        const bool hex = t == 2 && k.iso->isEnabled();
        k.iso->setChecked(!hex);
        k.hex->setChecked(hex);
      }
      Refresh();
    });
    connect(k.iso, &QCheckBox::toggled, this, [this, t](bool on) {
      if (on) tracks_[t].hex->setChecked(false);
      Refresh();
    });
    connect(k.hex, &QCheckBox::toggled, this, [this, t](bool on) {
      if (on) tracks_[t].iso->setChecked(false);
      Refresh();
    });
    connect(k.content, &QLineEdit::textEdited, this, [this] {
      cutEdit_ = nullptr;
      readNote_.clear();
      Refresh();
    });
    k.source->onChosen = [this, t](int) {
      if (Initialising()) return;
      readNote_.clear();
      FillNames(t, tracks_[t].name->Text());
      Refresh();
    };
    k.name->onChanged = [this, t](const std::u16string& text, bool chosen) { NameChanged(t, text, chosen); };
  }
  grid->addWidget(BuildRow(this, kStripeRows[0], host_), 4, 0, 1, 2);
  grid->setRowStretch(5, 1);
}

void CPrpFldMagStripePage::FillNames(int t, const std::u16string& stored) {
  Track& k = tracks_[t];
  const int index = k.source->Entry();
  // the view's busy guard holds off database reads while the list fills
  const QSignalBlocker filling(k.name);
  k.name->clear();
  k.name->setEnabled(index > 0);
  if (index <= 0) return;
  CLabel& label = session_.Label();
  const FieldNameSources sources{.variables = {}, .databaseNames = DatabaseNames(label)};
  if (index == 1) {
    FillFieldNameCombo(label, this, kIds[t].name, kDataOtherFields, stored, 0, sources);
    k.name->addItem(QString::fromStdU16String(kSeparators[t]));
  } else {
    FillFieldNameCombo(label, this, kIds[t].name, kDataDatabase, stored, index == 2 ? 1 : 2, sources);
  }
  // no entry is chosen before the user chooses one
  if (stored.empty()) k.name->setCurrentIndex(-1);
  k.name->SetText(stored);
}

void CPrpFldMagStripePage::NameChanged(int t, const std::u16string& text, bool chosen) {
  if (Initialising()) return;
  Track& k = tracks_[t];
  const int index = k.source->Entry();
  readNote_.clear();
  if (index == 1) {
    // a field, a quoted literal or a formula of the label; any other text leaves the data
    if (datasource::ClassifyExpression(session_.Label(), text, true) != datasource::Expression::None)
      k.content->setText(QString::fromStdU16String(
                             datasource::ExpressionSample(Mag(session_), text, kFieldMagStripe, kPreviewChars))
                             .left(kShownChars));
  } else if (index >= 2 && (chosen || k.name->findText(QString::fromStdU16String(text)) >= 0)) {
    // a column: its value in the current record, in capitals as a stripe takes them
    std::u16string value;
    if (DatabaseValue(session_.Label(), index == 2 ? 1 : 2, text, value)) {
      k.content->setText(QString::fromStdU16String(value).left(kDatabaseValueChars).toUpper());
    } else {
      readNote_ = host_.QText(engtext::IDS_MSG_TRACKVALUENOTREAD)
                      .arg(t + 1)
                      .arg(QString::fromStdU16String(text));
      readControl_ = k.name;
    }
  }
  Refresh();
}

void CPrpFldMagStripePage::Fill() {
  const CFldMagStripe& f = Mag(session_);
  const MagStripeMembers& m = f.Mag();
  // the record with the reserved word after it, as the field holds them on opening
  session_.Label().LastUsed().Keep(LastUsedKind::kMagStripe, m);
  for (int t = 0; t < 3; ++t) {
    Track& k = tracks_[t];
    k.source->Show({m.source[t], 0});
    FillNames(t, m.sourceName[t]);
    const bool on = m.enabled[t] != 0;
    k.enabled->setChecked(on);
    k.iso->setChecked(on && m.iso[t]);
    k.hex->setChecked(on && !m.iso[t] && m.hex[t]);
    if (on) k.content->setText(QString::fromLatin1(f.TrackText(t).c_str()).left(kShownChars));
  }
  FillRows(*this, kStripeRows, f);
}

void CPrpFldMagStripePage::AfterFill() {
  // tracks the printer writes in ISO format only
  const int isoOnly = LabelPrinter(session_.Label()).MagStripeSupport();
  for (int t = 0; t < 3; ++t) {
    if (!(isoOnly & (8 << t))) continue;
    Track& k = tracks_[t];
    k.iso->setChecked(true);
    k.iso->setEnabled(false);
    k.hex->setEnabled(false);
  }
  Refresh();
}

std::optional<ui::Refusal> CPrpFldMagStripePage::Check(MagStripeMembers& m, bool apply) {
  for (auto& e : m.enabled) e = 0;
  bool any = false;
  for (const Track& k : tracks_) any = any || k.enabled->isChecked();
  if (!any) return std::nullopt;
  std::array<std::string, 3> texts;
  std::optional<ui::Refusal> refusal;
  for (int t = 0; t < 3; ++t) {
    const Track& k = tracks_[t];
    m.enabled[t] = k.enabled->isChecked() ? 1 : 0;
    if (!m.enabled[t]) continue;
    const TrackFormat format = k.hex->isChecked() ? TrackFormat::Hex : k.iso->isChecked() ? TrackFormat::Iso : TrackFormat::Plain;
    texts[t] = k.content->text().left(media::TrackLimit(t, TrackFormat::Hex)).toLatin1().toStdString();
    const int index = k.source->Entry();
    if (index == 0 && !refusal) {
      const std::u16string reason =
          media::CheckTrackText(t, format, texts[t], [this](int n) { return host_.Text(n); });
      if (!reason.empty()) refusal = ui::Refusal{QString::fromStdU16String(reason), k.content};
    }
    std::u16string name = k.name->ReadName();
    if (index > 0 && name.empty() && !refusal)
      refusal = ui::Refusal{host_.QText(engtext::IDS_MSG_TRACKNAMENEEDED).arg(t + 1), k.name};
    if (index < 0 && !refusal) refusal = ui::Refusal{host_.QText(engtext::IDS_MSG_TRACKNOSOURCE).arg(t + 1), k.source};
    if (const auto source = k.source->Chosen()) m.source[t] = static_cast<std::uint8_t>(source->code);
    if (index <= 0) name.clear();
    name.resize(std::min<std::size_t>(name.size(), magstripe::kNameChars - 1));
    std::fill(std::begin(m.sourceName[t]), std::end(m.sourceName[t]), u'\0');
    std::copy(name.begin(), name.end(), m.sourceName[t]);
  }
  for (int t = 0; t < 3; ++t) {
    m.iso[t] = tracks_[t].iso->isChecked() ? 1 : 0;
    m.hex[t] = tracks_[t].hex->isChecked() ? 1 : 0;
  }
  if (apply && !refusal) {
    plat::HGLOBAL block = plat::GlobalAlloc(plat::GHND, magstripe::kContentBytes);
    for (int t = 0; t < 3; ++t) magstripe::MergeTrackText(&block, texts[t], t);
    CFldMagStripe& f = Mag(session_);
    if (f.Record().dataObject) plat::GlobalFree(f.Record().dataObject);
    f.Record().dataObject = block;
  }
  return refusal;
}

void CPrpFldMagStripePage::Refresh() {
  if (Initialising() || refreshing_) return;
  refreshing_ = true;
  for (int t = 0; t < 3; ++t) {
    Track& k = tracks_[t];
    const bool on = k.enabled->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{k.contentLabel, k.content, k.iso, k.hex, k.sourceLabel, k.source,
                                                      k.nameLabel, k.name})
      w->setVisible(on);
    const int limit = media::TrackLimit(t, on && k.hex->isChecked() ? TrackFormat::Hex : TrackFormat::Plain);
    if (k.content->text().size() > limit) {
      const qsizetype had = k.content->text().size();
      k.content->setText(k.content->text().left(limit));
      cutNote_ = host_.QText(engtext::IDS_MSG_TRACKCONTENTCUT)
                    .arg(t + 1)
                    .arg(had)
                    .arg(limit);
      cutEdit_ = k.content;
    }
    k.content->setMaxLength(limit);
  }
  MagStripeMembers scratch = Mag(session_).Mag();
  const std::optional<ui::Refusal> refusal = Check(scratch, false);
  if (ok_) ok_->setEnabled(!refusal);
  ui::ClearRefusals(this);
  if (refusal) ui::ShowNote(*refusal);
  else if (!readNote_.isEmpty() && readControl_) ui::ShowNote({readNote_, readControl_});
  else if (cutEdit_) ui::ShowNote({cutNote_, cutEdit_});
  refreshing_ = false;
}

std::optional<ui::Refusal> CPrpFldMagStripePage::Apply() {
  // with no track written the stripe's drawing stays as it was
  const bool written = std::any_of(tracks_.begin(), tracks_.end(), [](const Track& k) { return k.enabled->isChecked(); });
  if (written) ApplyRows(*this, kStripeRows, session_.Copy());
  return Check(Mag(session_).Mag(), true);
}

}  // namespace designer
