// The barcode page's check digits while the content is typed, and OK: the apply steps in
// their order, each with the message it may show, in one table.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <array>
#include <span>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/barcode/BarcodePage.h"
#include "designer/fieldpages/barcode/CheckDigits.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/BarUtils.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "modules/designer/fieldctl/FieldCtl.h"
#include "platform/text/Codepage.h"
#include "ui/sheet/Refusal.h"

namespace designer {

using namespace barcodepage;
using namespace bartypes;
using fixedtext::Store;

namespace {

constexpr std::size_t kApplyTextChars = 300;

std::u16string Stripped(const std::u16string& s) {
  std::u16string out(s);
  out.push_back(0);
  CBarUtils::StripAIfromData(out.data(), out.c_str());
  return out.c_str();
}

bool IsFunctionChar(char16_t c) { return (c >= 170 && c <= 172) || (c >= 174 && c <= 178) || (c >= 185 && c <= 188); }

enum MessageId { kInvalid, kEmpty, kDecimals, kCheckDigits, kOddLength, kCannotJoin, kNoMain, kMustJoin };
// The messages of OK: which one, text, caption, icon, buttons.
struct ApplyMessage {
  MessageId id;
  int text;
  int caption;
  int icon;
  int buttons;
};
constexpr ApplyMessage kMessages[] = {
    {kInvalid, engtext::IDS_ERRBARCONTENT, engtext::IDS_ERROR, kIconError, kButtonsOk},
    {kEmpty, engtext::IDS_NOTEXT, engtext::IDS_ERROR, kIconError, kButtonsOk},
    {kDecimals, engtext::IDS_BARCODE_DECIMALSINVALID, engtext::IDS_ERROR, kIconError, kButtonsOk},
    {kCheckDigits, engtext::IDS_CHKDIGIT, engtext::IDS_ERROR, kIconError, kButtonsYesNo},
    {kOddLength, engtext::IDS_INTERLEAVE2_5_TEXT1, engtext::IDS_WARNING, kIconWarning, kButtonsYesNo},
    {kCannotJoin, engtext::IDS_PRNDOESNOTHAVELINKED, engtext::IDS_ERROR, kIconError, kButtonsOk},
    {kNoMain, engtext::IDS_NOADDONMOTHERFIELD, engtext::IDS_ERROR, kIconError, kButtonsOk},
    {kMustJoin, engtext::IDS_ADDONMUSTBELINKED, engtext::IDS_ERROR, kIconError, kButtonsOk},
};
// each message stands at its id's place
constexpr bool InIdOrder() {
  for (std::size_t i = 0; i < std::size(kMessages); ++i)
    if (kMessages[i].id != static_cast<MessageId>(i)) return false;
  return true;
}
static_assert(InIdOrder());

}  // namespace

struct ApplyRun;
using ApplyStepFunction = bool (*)(ApplyRun&);
struct ApplyStep {
  ApplyStepFunction run;
};

// What one OK works on.
struct ApplyRun {
  // The steps of OK in their order; the position and the general flags are the general
  // page's, which applies after this one.
  static std::span<const ApplyStep> Steps();

  CPrpFldBarcodePage& page;
  std::u16string content;  // as read from the content control
  std::u16string working;  // with the driver's conversions and corrections
  bool driverChangedLength = false;
  std::optional<ui::Refusal> refusal;

  CFld1DBar& field() { return page.Bar(); }
  tagLABEL_BARCODE& bar() { return page.Bar().Bar(); }
  int type() { return bar().barType; }
  bool ai() { return type() == kAiEan128; }
  // Shows the message; fails the run with it beside the content.
  int Say(MessageId id) {
    const ApplyMessage& m = kMessages[id];
    std::u16string text = page.host_.Text(m.text);
    if (id == kOddLength)
      for (int n :
           {engtext::IDS_INTERLEAVE2_5_TEXT2, engtext::IDS_INTERLEAVE2_5_TEXT3, engtext::IDS_INTERLEAVE2_5_TEXT4})
        text += u"\n" + page.host_.Text(n);
    return page.SayText(text, m.caption, m.icon, m.buttons);
  }
  bool Fail(MessageId id) {
    Say(id);
    return Fail(page.host_.QText(kMessages[id].text));
  }
  bool Fail(const QString& why) {
    refusal = ui::Refusal{why, page.content_};
    return false;
  }
  std::u16string FormatEdit() {
    std::u16string f = page.format_->text().toStdU16String().substr(0, kApplyTextChars);
    return ai() ? Stripped(f) : f;
  }
};

std::span<const ApplyStep> ApplyRun::Steps() {
  static constexpr ApplyStep kApplySteps[] = {
    // HIBC bit, the Intelligent Mail panel's data
    {[](ApplyRun& r) {
       auto& flags = r.bar().hibcFlags;
       flags = r.page.hibc_->isChecked() && !r.page.hibc_->isHidden() ? (flags | kHibcData) : (flags & ~kHibcData);
       if (r.page.imbMode_) {
         std::array<char, 201> data{};
         symbols::Encoders().mail.IMB_GetImbData(data.data(), int(data.size()));
         r.page.ShowContent(r.page.format_->text().toStdU16String(), plat::AnsiToUtf16(data.data()));
       }
       return true;
     }},
    // content, mirror, inverse, colour
    {[](ApplyRun& r) {
       r.content = r.page.ContentText().substr(0, kApplyTextChars);
       auto& d = r.bar().displayFlags;
       d = r.page.mirror_->isChecked() && r.page.Bitmap() ? (d | kDispMirror) : (d & ~kDispMirror);
       r.field().SetInverseBar(r.page.inverse_->isChecked() ? 1 : 0);
       r.page.Printer().SelectColour(r.field().Record().headNumber);
       return true;
     }},
    // application identifiers, printer UPC-E
    {[](ApplyRun& r) {
       if (r.ai()) {
         r.bar().options |= barcheck::kOptApplicationId;
         r.content = Stripped(r.content);
       }
       r.working = r.content;
       if (r.type() == kUpcE && !r.page.Bitmap()) {
         std::array<char16_t, kApplyTextChars + 1> buffer{};
         std::copy_n(r.working.begin(), std::min(r.working.size(), kApplyTextChars), buffer.begin());
         r.page.Printer().ConvertUpcE(buffer.data(), kApplyTextChars + 1);
         r.working = buffer.data();
       }
       return true;
     }},
    // format, descenders
    {[](ApplyRun& r) {
       Store(r.bar().format, r.FormatEdit());
       if (IsEanUpc(r.type())) {
         const bool skip = !r.page.humanReadable_->isChecked() && r.page.skipDescenders_->isChecked();
         r.bar().options = skip ? (r.bar().options | barcheck::kOptSkipDescenders)
                                : (r.bar().options & ~barcheck::kOptSkipDescenders);
       }
       return true;
     }},
    // function characters into the format
    {[](ApplyRun& r) {
       const int t = r.type();
       if (t != kCode128 && t != kEan128 && t != kAiEan128 && t != kDataBar) return true;
       std::u16string format = r.bar().format;
       for (std::size_t i = 0; i < format.size() && i < r.working.size(); ++i)
         if (format[i] == u'|' && IsFunctionChar(r.working[i])) format[i] = r.working[i];
       Store(r.bar().format, format);
       r.page.format_->setText(QString::fromStdU16String(r.ai() ? r.page.formatCopy_ : format));
       return true;
     }},
    // the driver's view of format and data
    {[](ApplyRun& r) {
       const std::size_t before = r.working.size();
       r.working = r.page.DriverView(r.working);
       r.driverChangedLength = !std::u16string_view(r.bar().format).empty() && r.working.size() != before;
       return true;
     }},
    // validity
    {[](ApplyRun& r) {
       const barcheck::Context context = r.page.Context();
       // a wrong check digit is the check-digit step's question, not a content fault
       if (r.page.EncodableWithCheckDigits(r.working)) return true;
       r.Say(kInvalid);
       if (barcheck::IsCheckDigit(r.type(), r.bar().includeCheckDigit, context) &&
           !IsCheckDigitCorrect(r.type(), r.working, r.bar().options, context)) {
         r.working = CorrectedContent(r.type(), r.bar().options, r.working, r.bar().format, context);
         r.page.ShowContent(r.bar().format, r.working);
       }
       return r.Fail(r.page.host_.QText(kMessages[kInvalid].text));
     }},
    // Interleaved 2/5 of odd length
    {[](ApplyRun& r) {
       if (r.type() != kInterleaved25) return true;
       const barcheck::Context context = r.page.Context();
       const std::u16string expanded = context.expandDates ? context.expandDates(r.working) : r.working;
       if (expanded.size() % 2 == 0) return true;
       if (r.Say(kOddLength) == kResultYes) {
         r.working = u"0" + r.content;
         r.content = r.working;
         r.page.ShowContent(r.bar().format, r.working);
         r.bar().options |= barcheck::kOptI25InsertZero;
       } else {
         r.bar().options &= ~barcheck::kOptI25InsertZero;
       }
       return true;
     }},
    // printer add-ons
    {[](ApplyRun& r) {
       if ((r.type() != kAddOn2 && r.type() != kAddOn5) || r.page.Bitmap()) return true;
       const std::u16string name = r.page.name_->text().toStdU16String();
       if (!name.empty() && name[0] == u'>') {
         if (r.page.Printer().AddonWithMain() == 0) return r.Fail(kCannotJoin);
         if (r.page.session_.Label().BarUtils().LookForMotherAddonField(name.c_str() + 1) < 0)
           return r.Fail(kNoMain);
       } else if (r.page.Printer().AddonSelf() != 0) {
         return r.Fail(kMustJoin);
       }
       return true;
     }},
    // data source
    {[](ApplyRun& r) {
       const char16_t code = r.page.Code();
       if (code != kDataOtherFields && code != kDataDatabase) return true;
       const std::u16string name = r.page.names_->Text().substr(0, 100);
       if (code == kDataOtherFields) {
         if (r.page.decimals_->text().isEmpty()) return r.Fail(kDecimals);
         Store(r.bar().name, name + u":" + plat::AnsiToUtf16(std::to_string(r.page.decimals_->value()).c_str()) +
                                 (r.page.decimalPoint_->isChecked() ? u":1" : u":0"));
       } else {
         Store(r.bar().name, name);
       }
       r.bar().startPos = std::uint8_t(std::max(1, r.page.start_->value()));
       return true;
     }},
    // format read again
    {[](ApplyRun& r) {
       Store(r.bar().format, r.FormatEdit());
       return true;
     }},
    // empty content
    {[](ApplyRun& r) { return r.content.empty() ? r.Fail(kEmpty) : true; }},
    // GS1-128 switches
    {[](ApplyRun& r) {
       if (r.type() != kEan128) return true;
       r.bar().options = 0;
       r.bar().includeCheckDigit = 0;
       if (r.page.applicationIds_->isChecked()) {
         r.bar().options |= barcheck::kOptApplicationId;
       } else if (r.page.sscc_->isChecked()) {
         r.bar().options |= barcheck::kOptSscc18;
         r.bar().includeCheckDigit = 1;
       }
       return true;
     }},
    // check digits
    {[](ApplyRun& r) {
       const Symbology* s = FindSymbology(r.type());
       if (!r.bar().includeCheckDigit || !s || !s->checkedAtApply) return true;
       const barcheck::Context context = r.page.Context();
       if (IsCheckDigitCorrect(r.type(), r.working, r.bar().options, context)) return true;
       if (r.Say(kCheckDigits) == kResultYes) {
         // shown, not applied: the next OK takes the corrected content
         const std::u16string fixed = CorrectedContent(r.type(), r.bar().options, r.working, {}, context);
         std::u16string shown = r.content;
         if (fixed != r.working && shown.size() >= fixed.size()) shown.replace(shown.size() - fixed.size(), fixed.size(), fixed);
         r.page.MakeHumanReadableText(r.bar().format, shown, false, true);
       }
       return r.Fail(r.page.host_.QText(kMessages[kCheckDigits].text));
     }},
    // record to the driver
    {[](ApplyRun& r) {
       r.page.TellRecord();
       if (!r.page.Bitmap()) r.page.Printer().BarcodeDialog(reinterpret_cast<std::intptr_t>(&r.page));
       return true;
     }},
    // GS1 check digits
    {[](ApplyRun& r) {
       if ((r.type() == kEan128 && (r.field().GetBarExtraInfo() & 0x2)) || r.type() == kDataBar) {
         std::u16string room = r.working;
         room.resize(kApplyTextChars + 1, 0);
         CBarUtils::FixupEanAiCheckDigits(room.data(), int(room.size()));
         r.working = room.c_str();
       }
       return true;
     }},
    // inverse takes quiet zones
    {[](ApplyRun& r) {
       if (r.page.inverse_->isChecked()) r.bar().showQuietZones = 1;
       return true;
     }},
    // size of the symbol
    {[](ApplyRun& r) {
       return r.field().ResizeModifiedBarField(r.page.session_.IsNew() ? 1 : 0, r.working.c_str()) != 0
                  ? true
                  : r.Fail(r.page.host_.QText(engtext::IDS_MSG_SYMBOLCANNOTBESIZED));
     }},
    // a new field's box
    {[](ApplyRun& r) {
       if (!r.page.session_.IsNew()) return true;
       RECT& box = r.field().Record().box;
       if (box.right - box.left < 1) box.right = box.left + 1;
       if (box.bottom - box.top < 1) box.bottom = box.top + 1;
       r.field().Record().valid = 1;
       r.field().Record().rotation = 0;
       r.field().Record().printDisabled = 0;
       r.page.session_.Label().FieldList().MarkChanged();
       return true;
     }},
    // content stored
    {[](ApplyRun& r) {
       const std::u16string& stored = r.driverChangedLength ? r.content : r.working;
       return r.field().SetFieldContent(stored.c_str(), nullptr) ? true
                                                                 : r.Fail(r.page.host_.QText(engtext::IDS_MSG_CONTENTTOOLONG));
     }},
    // add-on after its main barcode
    {[](ApplyRun& r) {
       const std::u16string name = r.page.name_->text().toStdU16String();
       if ((r.type() == kAddOn2 || r.type() == kAddOn5) && !name.empty() && name[0] == u'>')
         r.field().PositionAddonAfterEANUPC(&r.field().Record().box);
       return true;
     }},
    // counter format from the content
    {[](ApplyRun& r) {
       if (!r.field().IsAutonum() || r.content.empty() || !std::u16string_view(r.bar().format).empty()) return true;
       std::u16string derived = r.content;
       const auto first = derived.find_first_of(u"0123456789");
       for (auto i = first; i != std::u16string::npos && i < derived.size() && derived[i] >= u'0' && derived[i] <= u'9';
            ++i)
         derived[i] = r.page.DigitChar();
       Store(r.bar().format, derived);
       return true;
     }},
    // printer variable
    {[](ApplyRun& r) {
       r.field().SetPrinterVariable(r.page.printerVariable_->isChecked() ? 1 : 0);
       return true;
     }},
  };
  return kApplySteps;
}

std::u16string CPrpFldBarcodePage::DriverView(const std::u16string& content) {
  tagLABEL_BARCODE& bar = Bar().Bar();
  Printer().SelectColour(Bar().Record().headNumber);
  std::array<char16_t, kApplyTextChars + 1> format{};
  const std::u16string_view stored(bar.format);
  std::copy_n(stored.begin(), std::min(stored.size(), kApplyTextChars), format.begin());
  Printer().FieldMask(format.data(), kApplyTextChars + 1);
  std::u16string room = content;
  room.resize(kApplyTextChars + 1, 0);
  PRNIO_TEXTRECORD record;
  record.word[0] = bar.barType;
  record.word[PRNIO_TEXTRECORD::kTextWord] = reinterpret_cast<PrnWord>(room.data());
  Printer().VisibleData(reinterpret_cast<std::intptr_t>(&record));
  return room.c_str();
}

std::optional<ui::Refusal> CPrpFldBarcodePage::Apply() {
  ColourRefresh();
  ApplyRun run{*this, {}, {}, false, std::nullopt};
  for (const ApplyStep& step : ApplyRun::Steps())
    if (!step.run(run)) return run.refusal;
  CFld1DBar& field = Bar();
  tagLABEL_BARCODE& bar = field.Bar();
  if (!Bitmap() && field.CheckIfBarHasHumanReadable()) {
    TellRecord();
    CLabel& label = session_.Label();
    const int with = label.GetBarCodeHeight(bar.barHeight, bar.moduleWidth, 1);
    const int without = label.GetBarCodeHeight(bar.barHeight, bar.moduleWidth, 0);
    // a driver without the height function answers 0 to both: nothing to judge by
    if ((with || without) && without >= with) field.SetBarHumanReadable(0);
  }
  bar.includeCheckDigit = checkDigit_->isChecked() ? 1 : 0;
  return std::nullopt;
}

void CPrpFldBarcodePage::ClickCheckDigit() {
  const Symbology* s = Current();
  tagLABEL_BARCODE& bar = Bar().Bar();
  bar.includeCheckDigit = std::uint8_t(s ? CheckOptionAfterClick(*s, bar.includeCheckDigit) : !bar.includeCheckDigit);
  checkDigit_->setChecked(bar.includeCheckDigit != 0);
  LiveCheck();
}

bool CPrpFldBarcodePage::EncodableWithCheckDigits(const std::u16string& content) {
  tagLABEL_BARCODE& bar = Bar().Bar();
  const barcheck::Context context = Context();
  const std::u16string judged = barcheck::IsCheckDigit(bar.barType, bar.includeCheckDigit, context)
                                    ? CorrectedContent(bar.barType, bar.options, content, {}, context)
                                    : content;
  return barcheck::LabelCheckOKbarcodeContent(bar.barType, judged, bar.options, context).ok();
}

void CPrpFldBarcodePage::LiveCheck() {
  // the module's panel judges the data typed into it and says what is missing
  if (imbMode_) return;
  CFld1DBar& field = Bar();
  tagLABEL_BARCODE& bar = field.Bar();
  std::u16string content = ContentText().substr(0, kApplyTextChars);
  Store(bar.format, format_->text().toStdU16String().substr(0, kApplyTextChars));
  std::u16string copy = DriverView(content);
  const barcheck::Context context = Context();
  const Symbology* s = Current();
  const bool checkDigits = barcheck::IsCheckDigit(bar.barType, bar.includeCheckDigit, context) &&
                           !(s && s->live == LiveCheck::kValidityOnly) &&
                           !(s && s->live == LiveCheck::kOnlyWithSscc && !sscc_->isChecked());
  if (checkDigits) {
    const auto* control = dynamic_cast<fieldctl::LabFieldControl*>(content_);
    const bool atStart = control && control->caretIndex() == 0;
    if (std::u16string_view(bar.format).empty() && !atStart && NeedsCheckPlace(bar.barType, copy)) copy += u'0';
    int error = 0;
    barcheck::CalcCheckDigitsEx(bar.barType, bar.options, copy, kApplyTextChars + 1, &error, context);
  }
  if (!content.empty() && !barcheck::LabelCheckOKbarcodeContent(bar.barType, copy, bar.options, context).ok()) {
    // a visible hint besides the beep that most desktops never sound
    QApplication::beep();
    ui::ShowNote({host_.QText(engtext::IDS_ERRBARCONTENT), content_});
    ShowLengths();
    return;
  }
  ui::ClearRefusals(this);
  if (checkDigits) {
    if (s && s->live == LiveCheck::kOnlyWithSscc) checkDigit_->setChecked(true);
    if (copy != content && copy.size() >= content.size()) {
      content = copy;
      ShowContent(bar.format, content);
    }
  }
  Store(bar.content, content);
  ShowLengths();
}

void CPrpFldBarcodePage::LeaveContent() {
  tagLABEL_BARCODE& bar = Bar().Bar();
  const std::u16string content = ContentText();  // whole: the corrected text replaces it
  const barcheck::Context context = Context();
  if (content.empty() || barcheck::LabelCheckOKbarcodeContent(bar.barType, content, bar.options, context).ok() ||
      !barcheck::IsCheckDigit(bar.barType, bar.includeCheckDigit, context))
    return;
  // spaces under "*" are judged as the zeros they become: the module makes no check digit
  // over a space, which would count as right
  const std::u16string fixed = CorrectedContent(bar.barType, bar.options, content, bar.format, context);
  if (fixed != content) ShowContent(bar.format, fixed);
}

}  // namespace designer
