/*
 * Lets the user edit the parts of an EPC and keeps the host's record in step with them.
 * OnInitDialog has to run after construction: it decodes the host's hex tag data into set_ and
 * fills the controls. Afterwards a changed field, scheme or partition goes the other way, through
 * EncodeFromControls, into set_, tagData_ and the host. A change of scheme or partition first
 * reads the stored bits again in the new layout. suppress_ counts nested updates by the code
 * itself, so that the signals they raise do not encode half-filled controls.
 */
#include "modules/drivertools/tagencoder/EpcDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <cstring>
#include <string>

#include "modules/drivertools/tagencoder/EpcMerge.h"

namespace {

// The three-element tables here and the control arrays share one order: first field, second field,
// serial. One index picks the matching entry in each.
constexpr int kFieldIds[3] = {1010, 1011, 1012};
constexpr int kLabelIds[3] = {1003, 1004, 1005};
constexpr int kMarkerIds[3] = {1035, 1037, 1038};
constexpr int kVariableIds[3] = {1026, 1027, 1028};
constexpr int kBitIds[3] = {1022, 1023, 1024};
constexpr int kMaximumIds[3] = {1036, 1039, 1040};
constexpr std::uint8_t kVariableFlags[3] = {kEpcVariableFirst, kEpcVariableSecond, kEpcVariableSerial};
// Texts asked of the host, in this order: (caption index, text id, own text).
struct CaptionText {
  int controlId;
  int textId;
  const char16_t* own;
};
constexpr CaptionText kCaptionTexts[] = {{1000, 0, u"Encoding scheme"}, {1001, 1, u"Filter"},
                                         {1002, 2, u"Partition"},       {1019, 3, u"# bits"},
                                         {1029, 6, u"Max. value"},      {1025, 5, u"Variable field"}};
constexpr int kHostTextChars = 400;

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

template <class W>
W* Make(QWidget* parent, int id) {
  auto* w = new W(parent);
  w->setProperty(kEpcControlIdProperty, id);
  return w;
}

// All three groups are set because the bit boxes are disabled and would otherwise be drawn with
// the inherited disabled colours.
void Colour(QWidget* w, QPalette::ColorRole background, const QColor& fill, QPalette::ColorRole text) {
  QPalette p = w->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, background, fill);
    p.setColor(group, text, Qt::white);
  }
  w->setPalette(p);
}

QLineEdit* BitBox(QWidget* parent, int id) {
  auto* box = Make<QLineEdit>(parent, id);
  box->setReadOnly(true);
  box->setEnabled(false);
  box->setMaximumWidth(40);
  Colour(box, QPalette::Base, QColor(0, 255, 0), QPalette::Text);
  return box;
}

}  // namespace

CEpcDlg::CEpcDlg(QWidget* parent, const Setup& setup)
    : QWidget(parent),
      host_(setup.host),
      placeholder_(setup.placeholder),
      capacityBits_(setup.capacityBits),
      callback_(setup.callback),
      user_(setup.user),
      tagData_(kEpcMaxBytes + 1, 0) {
  setProperty(kEpcControlIdProperty, 1000);
  BuildControls();
}

void CEpcDlg::BuildControls() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  captions_[0] = Make<QLabel>(this, 1000);
  captions_[0]->setText(Q(kCaptionTexts[0].own));
  schemes_ = Make<QComboBox>(this, 1006);
  captions_[1] = Make<QLabel>(this, 1019);
  captions_[1]->setText(Q(u"# bits"));
  captions_[2] = Make<QLabel>(this, 1029);
  captions_[2]->setText(Q(u"Max. value"));
  grid->addWidget(captions_[0], 0, 0);
  grid->addWidget(schemes_, 0, 1);
  grid->addWidget(captions_[1], 0, 4);
  grid->addWidget(captions_[2], 0, 5);

  filterLabel_ = Make<QLabel>(this, 1001);
  filterLabel_->setText(Q(u"Filter"));
  filters_ = Make<QComboBox>(this, 1007);
  filterBits_ = BitBox(this, 1020);
  grid->addWidget(filterLabel_, 1, 0);
  grid->addWidget(filters_, 1, 1);
  grid->addWidget(filterBits_, 1, 4);

  partitionLabel_ = Make<QLabel>(this, 1002);
  partitionLabel_->setText(Q(u"Partition"));
  partitions_ = Make<QComboBox>(this, 1009);
  partitionBits_ = BitBox(this, 1021);
  captions_[3] = Make<QLabel>(this, 1025);
  captions_[3]->setText(Q(u"Variable field"));
  captions_[3]->setAlignment(Qt::AlignCenter);
  grid->addWidget(partitionLabel_, 2, 0);
  grid->addWidget(partitions_, 2, 1);
  grid->addWidget(captions_[3], 2, 2, 1, 2);
  grid->addWidget(partitionBits_, 2, 4);

  for (int i = 0; i < 3; ++i) {
    labels_[i] = Make<QLabel>(this, kLabelIds[i]);
    edits_[i] = Make<QLineEdit>(this, kFieldIds[i]);
    markers_[i] = Make<QLabel>(this, kMarkerIds[i]);
    markers_[i]->setFixedWidth(14);
    markers_[i]->setAlignment(Qt::AlignCenter);
    variable_[i] = Make<QCheckBox>(this, kVariableIds[i]);
    bits_[i] = BitBox(this, kBitIds[i]);
    maxima_[i] = Make<QLineEdit>(this, kMaximumIds[i]);
    maxima_[i]->setReadOnly(true);
    Colour(maxima_[i], QPalette::Base, QColor(0, 0, 255), QPalette::Text);
    SetMarker(i, false);
    const int row = 3 + i;
    grid->addWidget(labels_[i], row, 0);
    grid->addWidget(edits_[i], row, 1);
    grid->addWidget(markers_[i], row, 2);
    grid->addWidget(variable_[i], row, 3);
    grid->addWidget(bits_[i], row, 4);
    grid->addWidget(maxima_[i], row, 5);
    // textChanged also fires when the code sets a text, hence the suppress_ test in OnFieldChange.
    // The clicked signal of the check box does not fire for setChecked, so it needs no such guard.
    QObject::connect(edits_[i], &QLineEdit::textChanged, this, [this] { OnFieldChange(); });
    QObject::connect(variable_[i], &QCheckBox::clicked, this, [this, i] { OnVariableFieldClicked(i); });
  }
  QObject::connect(schemes_, &QComboBox::currentIndexChanged, this, [this] {
    if (!suppress_) OnSelchangeScheme();
  });
  QObject::connect(partitions_, &QComboBox::currentIndexChanged, this, [this] {
    if (!suppress_) OnSelchangePartition();
  });
}

// An answer of 0 or less, or an empty text, gives the fallback. The last unit is set to 0 after
// the call, so that a callback that filled the whole buffer still leaves an ended string.
std::u16string CEpcDlg::Text(int id, const char16_t* fallback) const {
  if (!callback_) return fallback;
  char16_t buffer[kHostTextChars] = {};
  const int n = callback_(id, buffer, kHostTextChars, user_);
  buffer[kHostTextChars - 1] = 0;
  std::u16string text(buffer);
  if (n <= 0 || text.empty()) return fallback;
  return text;
}

std::uint8_t CEpcDlg::HostFlags() const { return host_ ? host_->record[kEpcHostFlagsOffset] : 0; }

void CEpcDlg::SetHostFlags(std::uint8_t flags) {
  if (host_) host_->record[kEpcHostFlagsOffset] = flags;
}

void CEpcDlg::SetMarker(int which, bool error) {
  QLabel* m = markers_[which];
  m->setText(error ? QStringLiteral("!") : QString());
  // Red on the red fill would hide the mark: the "!" is drawn white while it shows.
  QPalette p = m->palette();
  p.setColor(QPalette::WindowText, error ? QColor(Qt::white) : QColor(255, 0, 0));
  p.setColor(QPalette::Window, QColor(255, 0, 0));
  m->setPalette(p);
  m->setAutoFillBackground(error);
}

bool CEpcDlg::OnInitDialog() {
  for (const CaptionText& c : kCaptionTexts) {
    for (QLabel* l : findChildren<QLabel*>())
      if (l->property(kEpcControlIdProperty).toInt() == c.controlId) l->setText(Q(Text(c.textId, c.own)));
  }
  ++suppress_;
  // Bits are rounded up to whole bytes, 96 bits to 12, and held to kEpcMaxBytes. The hex text is
  // then scanned for at most two digits per byte of that maximum, even if no terminator comes
  // before.
  const std::size_t bytes = std::min<std::size_t>((std::size_t(capacityBits_) + 7) / 8, kEpcMaxBytes);
  const char* hex = host_ && host_->tagData ? host_->tagData : "";
  std::fill(tagData_.begin(), tagData_.end(), 0);
  EpcReadHexTagData(std::string_view(hex, strnlen(hex, 2 * kEpcMaxBytes)), tagData_.data(), bytes);
  FillSchemeCombo();
  if (schemes_->count() == 0) {
    --suppress_;
    return false;
  }
  scheme_ = EpcFindScheme(tagData_[0]);
  // Tag data of no scheme, or of one longer than the tag, opens on the first listed scheme.
  if (!scheme_ || schemes_->findData(int(scheme_->header)) < 0) {
    scheme_ = EpcFindScheme(std::uint8_t(schemes_->itemData(0).toInt()));
    tagData_[0] = scheme_->header;
  }
  // The partition decides the widths of the first two fields, so it is read before the set is laid
  // out, and the set is laid out before the fields are decoded.
  EpcSetupFieldSet(*scheme_, EpcReadPartition(*scheme_, tagData_.data(), kEpcMaxBytes), set_);
  EpcDecodeFields(tagData_.data(), kEpcMaxBytes, set_, *scheme_);
  schemes_->setCurrentIndex(std::max(0, schemes_->findData(int(scheme_->header))));
  ShowSchemeFields();
  PlaceOverPlaceholder();
  show();
  // suppress_ is still above 0 here, so ShowSchemeFields has not encoded; this call does it once,
  // with all controls filled.
  EncodeFromControls();
  --suppress_;
  return true;
}

void CEpcDlg::FillSchemeCombo() {
  schemes_->clear();
  for (const EPC_SCHEME* s = kEpcSchemes; s->totalBits; ++s)
    if (s->totalBits <= capacityBits_) schemes_->addItem(Q(s->name), int(s->header));
}

void CEpcDlg::ShowSchemeFields() {
  ++suppress_;
  const bool hasFilter = scheme_->filterBits != 0;
  filters_->clear();
  if (hasFilter) {
    for (const EPC_FILTER* f = scheme_->filters; f->value >= 0; ++f) filters_->addItem(Q(f->name), int(f->value));
    filters_->setCurrentIndex(std::max(0, filters_->findData(int(set_.filterValue))));
    filterBits_->setText(QString::number(scheme_->filterBits));
  }
  filters_->setEnabled(hasFilter);
  for (QWidget* w : {static_cast<QWidget*>(filterLabel_), static_cast<QWidget*>(filters_),
                     static_cast<QWidget*>(filterBits_)})
    w->setVisible(hasFilter);

  const bool hasPartition = scheme_->partitionBits != 0;
  partitions_->clear();
  if (hasPartition) {
    for (const EPC_PARTITION* p = scheme_->partitions; p->value >= 0; ++p)
      partitions_->addItem(QString::number(p->value), int(p->value));
    partitions_->setCurrentIndex(std::max(0, partitions_->findData(int(set_.partitionValue))));
    partitionBits_->setText(QString::number(scheme_->partitionBits));
    const int chosen = partitions_->currentData().toInt();
    if (chosen != set_.partitionValue) {
      // The box shows a partition other than the one in the set, so the widths are set again and
      // the first two texts are read from the tag bits. EpcSetupFieldSet clears the set, hence the
      // saved serial; the filter and partition values come back from the boxes at the next
      // encoding.
      const std::u16string serial = set_.serial.text;
      EpcSetupFieldSet(*scheme_, chosen, set_);
      set_.serial.text = serial;
      ReadFieldTextsFromTagData();
    }
  }
  partitions_->setEnabled(hasPartition);
  for (QWidget* w : {static_cast<QWidget*>(partitionLabel_), static_cast<QWidget*>(partitions_),
                     static_cast<QWidget*>(partitionBits_)})
    w->setVisible(hasPartition);

  labels_[kFirst]->setText(Q(scheme_->firstLabel));
  labels_[kSecond]->setText(Q(scheme_->secondLabel));
  ShowReferenceFields();

  const bool hasSerial = (scheme_->serial & kEpcFieldWidthMask) != 0;
  bits_[kSerial]->setText(QString::number(set_.serial.width));
  labels_[kSerial]->setText(hasSerial ? Q(scheme_->serialLabel) : QString());
  SetFieldControl(kSerial, set_.serial);
  for (QWidget* w : {static_cast<QWidget*>(labels_[kSerial]), static_cast<QWidget*>(edits_[kSerial]),
                     static_cast<QWidget*>(bits_[kSerial]), static_cast<QWidget*>(variable_[kSerial]),
                     static_cast<QWidget*>(markers_[kSerial]), static_cast<QWidget*>(maxima_[kSerial])})
    w->setVisible(hasSerial);
  if (!hasSerial) variable_[kSerial]->setChecked(false);
  // The check boxes must take the flags before the next encoding, which writes the record's flags
  // back from the boxes. A scheme without a serial thereby drops the serial flag.
  const std::uint8_t flags = HostFlags();
  for (int i = 0; i < 3; ++i) variable_[i]->setChecked((flags & kVariableFlags[i]) && (i != kSerial || hasSerial));
  --suppress_;
  if (!suppress_) EncodeFromControls();
}

void CEpcDlg::ShowReferenceFields() {
  ++suppress_;
  SetFieldControl(kFirst, set_.first);
  SetFieldControl(kSecond, set_.second);
  bits_[kFirst]->setText(QString::number(set_.first.width));
  bits_[kSecond]->setText(QString::number(set_.second.width));
  --suppress_;
  if (!suppress_) EncodeFromControls();
}

void CEpcDlg::SetFieldControl(int which, const EPC_FIELD& field) {
  QLineEdit* edit = edits_[which];
  const int chars = EpcCharacterCount(field);
  // The length limit is set before the text, because the edit cuts a text to the limit in force.
  // It counts characters for a character field and the digits of the maximum for a number, so
  // 999999 allows six. A field of width 0 gets QLineEdit's default limit.
  edit->setMaxLength(field.width == 0 ? 32767 : chars ? chars : EpcDisplayWidth(field));
  edit->setText(Q(field.text));
  edit->setEnabled(field.width != 0);
  // A field the scheme lacks has no maximum: an old one would mislead the screen merge.
  if (field.width == 0) {
    maxima_[which]->clear();
    return;
  }
  // An empty maximum box marks a character field; ScreenMerge relies on this to choose between
  // overwriting digits and replacing the whole text.
  maxima_[which]->setText(chars ? QString() : QString::number(qulonglong(EpcFieldMaximum(field))));
}

// The serial is left out, as the callers keep the serial text they already have. The start
// positions follow from the widths in set_, so the set must be laid out first.
void CEpcDlg::ReadFieldTextsFromTagData() {
  const int pos = 8 + set_.filterWidth + set_.partitionWidth;
  set_.first.text = EpcFieldToText(tagData_.data(), kEpcMaxBytes, pos, set_.first);
  set_.second.text = EpcFieldToText(tagData_.data(), kEpcMaxBytes, pos + set_.first.width, set_.second);
}

void CEpcDlg::PlaceOverPlaceholder() {
  if (!placeholder_ || !parentWidget()) return;
  // The placeholder may sit deeper in the page than the panel, so its corner is converted to the
  // coordinates of the panel's parent.
  setGeometry(QRect(placeholder_->mapTo(parentWidget(), QPoint(0, 0)), placeholder_->size()));
}

bool CEpcDlg::EncodeFromControls() {
  if (!scheme_) return false;
  set_.header = std::uint8_t(schemes_->currentData().toInt());
  set_.filterValue = filters_->isEnabled() ? std::uint8_t(filters_->currentData().toInt()) : 0;
  set_.partitionValue = partitions_->isEnabled() ? std::uint8_t(partitions_->currentData().toInt()) : 0;
  EPC_FIELD* fields[3] = {&set_.first, &set_.second, &set_.serial};
  for (int i = 0; i < 3; ++i) fields[i]->text = edits_[i]->text().toStdU16String().substr(0, kEpcFieldTextMax);
  const bool valid = EpcEncodeFields(set_, *scheme_, tagData_.data(), kEpcMaxBytes);
  SetMarker(kFirst, set_.first.error);
  SetMarker(kSecond, set_.second.error);
  if (scheme_->serial & kEpcFieldWidthMask) SetMarker(kSerial, set_.serial.error);
  // Invalid input leaves the host's old hex text in place, although tagData_ has already been
  // rewritten. The host's buffer needs room for the digits and the terminator.
  if (valid && host_ && host_->tagData) {
    const std::string hex = EpcTagDataToHex(tagData_.data(), scheme_->totalBits);
    std::memcpy(host_->tagData, hex.c_str(), hex.size() + 1);
  }
  std::uint8_t flags = 0;
  for (int i = 0; i < 3; ++i)
    if (variable_[i]->isChecked()) flags |= kVariableFlags[i];
  SetHostFlags(flags);
  return valid;
}

void CEpcDlg::OnSelchangeScheme() {
  const EPC_SCHEME* row = EpcFindScheme(std::uint8_t(schemes_->currentData().toInt()));
  if (!row) return;
  scheme_ = row;
  // The new scheme starts in partition 0, and its first two fields are read from the bits the old
  // scheme left. The serial text is taken from the edit beforehand, since ShowSchemeFields
  // overwrites the edit from the set.
  EpcSetupFieldSet(*scheme_, 0, set_);
  ReadFieldTextsFromTagData();
  set_.serial.text = edits_[kSerial]->text().toStdU16String().substr(0, kEpcFieldTextMax);
  ShowSchemeFields();
}

void CEpcDlg::OnSelchangePartition() {
  // This empties the serial in the set but not in its edit, which ShowReferenceFields does not
  // touch; the encoding that follows takes the text from there.
  EpcSetupFieldSet(*scheme_, partitions_->currentData().toInt(), set_);
  ReadFieldTextsFromTagData();
  ShowReferenceFields();
}

void CEpcDlg::OnVariableFieldClicked(int which) {
  // Checking one box clears the other two and updates the record at once. Clearing a box leaves
  // the record alone here; the next EncodeFromControls writes the flags anew.
  if (!variable_[which]->isChecked()) return;
  std::uint8_t flags = 0;
  for (int i = 0; i < 3; ++i) {
    if (i != which) variable_[i]->setChecked(false);
    if (variable_[i]->isChecked()) flags |= kVariableFlags[i];
  }
  SetHostFlags(flags);
}

void CEpcDlg::OnFieldChange() {
  if (!suppress_) EncodeFromControls();
}

int CEpcDlg::ScreenMerge(std::u16string_view text) {
  const std::uint8_t flags = HostFlags();
  if (text.empty() || text.size() >= kEpcVariableTextLimit || capacityBits_ <= 0 || !(flags & kEpcVariableAny))
    return kEpcNotMerged;
  // If the record has several flags set, the first field wins over the second and the second over
  // the serial.
  const int which = (flags & kEpcVariableFirst) ? kFirst : (flags & kEpcVariableSecond) ? kSecond : kSerial;
  // d is the digit count of the maximum, 6 for 999999, and 0 for a character field, whose whole
  // text is replaced. With d at 6, an edit holding "1234" is padded to "001234" before it goes to
  // EpcOverwriteEnd with at most six characters of the new text.
  const std::size_t d = std::size_t(maxima_[which]->text().size());
  std::u16string merged;
  if (d > 0) {
    // A shorter edit text is taken as the number it is, with leading zeros up to d digits.
    std::u16string current = edits_[which]->text().toStdU16String();
    if (current.size() < d) current.insert(0, d - current.size(), u'0');
    merged = EpcOverwriteEnd(current.substr(current.size() - d), text.substr(0, d));
  } else {
    merged = std::u16string(text);
  }
  ++suppress_;
  edits_[which]->setText(Q(merged));
  --suppress_;
  return EncodeFromControls() ? 0 : kEpcNotMerged;
}
