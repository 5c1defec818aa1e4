#include "PrinterDrivers/svcconsole/PanelSetupPages.h"

#include <cstdio>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/svcconsole/PanelModels.h"

namespace svc {

namespace {

using Kind = SetupValue::Kind;

SetupValue Combo(int control, int text, std::vector<std::string> entries, int initial, int label = 0) {
  SetupValue v;
  v.control = control;
  v.text = text;
  v.entries = std::move(entries);
  v.initial = initial;
  v.label = label;
  return v;
}

SetupValue CheckValue(int control, int text, bool ticked, int label = 0) {
  SetupValue v;
  v.kind = Kind::Check;
  v.control = control;
  v.text = text;
  v.initial = ticked ? 1 : 0;
  v.label = label;
  return v;
}

SetupValue Edit(int control, int text, std::string initial, int label = 0) {
  SetupValue v;
  v.kind = Kind::Edit;
  v.control = control;
  v.text = text;
  v.initialText = std::move(initial);
  v.maxLength = 4;
  v.label = label;
  return v;
}

SetupValue Trigger() {
  SetupValue v = Combo(3026, IDS_PANEL_GE_TRIGGER, {}, 1);
  v.entryTexts = {IDS_PANEL_GE_TRIGGEROFF, IDS_PANEL_GE_TRIGGERON};
  v.asIndex = true;
  return v;
}

std::vector<std::string> Speeds() { return NumberEntries(75, 400, 25); }

SetupPageLayout GeneralC(int model) {
  SetupPageLayout p{.templateId = 3012, .title = IDS_PANEL_SU_GENERAL, .group = "PG", .count = 6,
                  .noReply = IDS_PANEL_GE_NOANSWER, .wrongCount = IDS_PANEL_GE_UNREADABLE, .asks = true,
                  .closeOnFailure = true, .rule = SetupRule::SeparationSteps};
  const SetupValue density = Combo(3032, IDS_PANEL_GE_DENSITY, NumberEntries(1, 9), 5);
  const SetupValue rewind = Combo(3030, IDS_PANEL_GE_REWIND, model == 6 ? NumberEntries(50, 350, 25) : NumberEntries(100, 500, 25), 8);
  SetupValue separation = Edit(3085, IDS_PANEL_GE_SEPARATION, "4000");
  separation.rangeText = IDS_PANEL_GE_SEPRANGE;
  const SetupValue perCycle = Combo(3033, IDS_PANEL_GE_PERCYCLE, NumberEntries(1, 99, 1, 2), 49);
  const SetupValue frame = CheckValue(3086, IDS_PANEL_GE_FRAME, false);
  if (model == 1)
    p.values = {density, Trigger(), separation, perCycle, rewind, frame};
  else
    p.values = {density, Trigger(), rewind, separation, perCycle, frame};
  return p;
}

SetupPageLayout GeneralI(bool angle) {
  SetupPageLayout p{.templateId = 3008, .title = IDS_PANEL_SU_GENERAL, .group = "PG", .count = angle ? 7 : 4,
                  .noReply = IDS_PANEL_GE_NOANSWER, .wrongCount = IDS_PANEL_GE_UNREADABLE, .asks = true};
  SetupValue density = Combo(3032, IDS_PANEL_GE_DENSITY, NumberEntries(angle ? 0 : 1, 9), angle ? 5 : 4);
  p.values = {density, Trigger(), Combo(3030, IDS_PANEL_GE_FORWARD, Speeds(), 8),
              Combo(3031, IDS_PANEL_GE_BACKWARD, Speeds(), 9)};
  if (angle) {
    p.values.push_back(Combo(3034, IDS_PANEL_GE_PRINTSEPARATION, NumberEntries(1, 9999), 1199));
    p.values.push_back(Combo(3036, IDS_PANEL_GE_BYCYCLE, NumberEntries(1, 99), 0));
    p.values.push_back(Combo(3038, IDS_PANEL_GE_FRAME, {"0", "1"}, 0));
  }
  return p;
}

SetupPageLayout GeneralZe4000() {
  return SetupPageLayout{.templateId = 3015, .title = IDS_PANEL_SU_GENERAL, .writes = false, .defaults = false,
                       .labelTexts = {IDS_PANEL_GE_DENSITY, IDS_PANEL_GE_TRIGGER, IDS_PANEL_GE_FORWARD,
                                      IDS_PANEL_SE_LANGUAGE, IDS_PANEL_GE_HEADDOWN, IDS_PANEL_GE_HEADUP,
                                      IDS_PANEL_GE_ENERGIZE, IDS_PANEL_GE_SIGNAL}};
}

SetupPageLayout Timing(int templateId, std::vector<SetupValue> values) {
  SetupPageLayout p{.templateId = templateId, .title = IDS_PANEL_SU_TIMING, .group = "PT",
                  .noReply = IDS_PANEL_TI_NOANSWER, .wrongCount = IDS_PANEL_TI_UNREADABLE};
  p.count = int(values.size());
  p.values = std::move(values);
  return p;
}

SetupPageLayout TimingFor(int model) {
  if (model == 9)
    return Timing(3017, {Edit(3034, IDS_PANEL_TI_PRINTDELAY, "0", 3033), Edit(3037, IDS_PANEL_TI_HEADDOWNADVANCE, "0", 3036),
                         Edit(3098, IDS_PANEL_TI_BETWEENHEADS, "0", 3099), Edit(3040, IDS_PANEL_TI_RIBBONDELAY, "0", 3039),
                         Edit(3043, IDS_PANEL_TI_CYCLEEND, "0", 3042)});
  if (model >= 14 && model <= 18)
    return Timing(3103, {Edit(3034, IDS_PANEL_TI_PRINTDELAY, "0", 3033), Edit(3106, IDS_PANEL_TI_VALVE, "0", 3105),
                         Edit(3040, IDS_PANEL_TI_VALVERIBBON, "0", 3039), Edit(3043, IDS_PANEL_TI_CYCLEEND, "0", 3042),
                         Edit(3048, IDS_PANEL_TI_VALVEOFF, "0", 3104), Edit(3046, IDS_PANEL_TI_MOTOR, "0", 3045)});
  std::vector<SetupValue> values{Edit(3034, IDS_PANEL_TI_PRINTDELAY, "0", 3033), Edit(3037, IDS_PANEL_TI_HEADDOWN, "0", 3036),
                                 Edit(3040, IDS_PANEL_TI_RIBBONDELAY, "0", 3039), Edit(3043, IDS_PANEL_TI_CYCLEEND, "0", 3042)};
  if (model != 0 && model != 5 && model != 10) values.push_back(Edit(3046, IDS_PANEL_TI_MOTOR, "0", 3045));
  return Timing(3005, std::move(values));
}

SetupPageLayout Adjust(int templateId, std::vector<SetupValue> values) {
  SetupPageLayout p{.templateId = templateId, .title = IDS_PANEL_SU_ADJUST, .group = "AT",
                  .noReply = IDS_PANEL_AD_NOANSWER, .wrongCount = IDS_PANEL_AD_UNREADABLE};
  for (SetupValue& v : values)
    if (v.kind == Kind::Combo) v.asNumber = true;
  p.count = int(values.size());
  p.values = std::move(values);
  return p;
}

SetupPageLayout AdjustFor(int model, bool angle) {
  const SetupValue lowFoil = Combo(3050, IDS_PANEL_AD_LOWFOIL, NumberEntries(32, 40), 4);
  const SetupValue thickness = Combo(3052, IDS_PANEL_AD_THICKNESS, NumberEntries(80, 120), 20);
  if (model == 6) return Adjust(3013, {CheckValue(3036, IDS_PANEL_AD_RIBBON, true), CheckValue(3039, IDS_PANEL_AD_ENCODER, false)});
  if (model == 5 || model == 10 || (model >= 14 && model <= 18)) {
    const int lateral = !angle ? 22 : model == 18 ? 12 : 26;
    std::vector<SetupValue> values{CheckValue(3036, IDS_PANEL_AD_RIBBON, true),
                                   Combo(3039, IDS_PANEL_AD_LATERAL, NumberEntries(0, lateral), 3),
                                   Combo(3041, IDS_PANEL_AD_ADVANCES, NumberEntries(0, 17), 0)};
    if (angle) values.push_back(CheckValue(3043, IDS_PANEL_AD_DECODER, false, 3042));
    return Adjust(3006, std::move(values));
  }
  if (model == 1)
    return Adjust(3009, {lowFoil, thickness, Combo(3082, IDS_PANEL_AD_LOOPCONTROL, NumberEntries(1, 150), 20),
                         Combo(3084, IDS_PANEL_AD_LOOPCONSTANT, NumberEntries(10, 100), 20),
                         Combo(3043, IDS_PANEL_AD_LOOPPOSITION, NumberEntries(0, 40), 20)});
  if (IsZe4000(model)) {
    SetupPageLayout p = Adjust(3016, {Combo(3092, IDS_PANEL_AD_LENGTH, NumberEntries(100, 1000), 0, 3090),
                                    Combo(3093, IDS_PANEL_GE_REWIND, NumberEntries(100, 1000), -1, 3091)});
    p.counted = false;
    p.writes = false;
    p.defaults = false;
    return p;
  }
  if (model == 9) return Adjust(3018, {Combo(3102, IDS_PANEL_AD_RIBBONSPEED, NumberEntries(1, 999), 0, 3101)});
  // the sister pages restore their group with "*"; so does this one
  return Adjust(3014, {lowFoil, thickness, Combo(3039, IDS_PANEL_AD_LATERAL, NumberEntries(0, 22), 10),
                       Combo(3041, IDS_PANEL_AD_ADVANCES, NumberEntries(0, 17), 8)});
}

SetupPageLayout SetupPage(int model, bool angle) {
  const bool two = IsZe4000(model) || model == 9;
  SetupPageLayout p{.templateId = 3007, .title = IDS_PANEL_SU_SETUP, .group = "PS", .count = two ? 2 : 3,
                  .noReply = IDS_PANEL_SE_NOANSWER, .wrongCount = IDS_PANEL_SE_UNREADABLE,
                  .rule = two ? SetupRule::None : SetupRule::HeadResistance};
  std::vector<std::string> languages;
  for (int i = 0; i < 12; ++i) languages.push_back(NameOfLanguage(i, angle));
  if (angle)
    for (int i : {65, 66}) languages.push_back(NameOfLanguage(i, angle));
  SetupValue language = Combo(3043, IDS_PANEL_SE_LANGUAGE, languages, angle ? 0 : 3, 3042);
  language.asIndex = true;
  p.values = {language, CheckValue(3045, IDS_PANEL_SE_MIRROR, false, 3044)};
  if (!two) {
    SetupValue resistance = Edit(3047, IDS_PANEL_SE_RESISTANCE, "1265", 3046);
    resistance.rangeLabel = 3048;
    resistance.rangeText = IDS_PANEL_SE_RANGE;
    p.values.push_back(resistance);
  }
  return p;
}

}  // namespace

std::vector<std::string> NumberEntries(int first, int last, int step, int width) {
  std::vector<std::string> entries;
  for (int n = first; n <= last; n += step) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, n);
    entries.push_back(text);
  }
  return entries;
}

std::vector<SetupPageLayout> SetupPagesFor(int model, bool angle) {
  std::vector<SetupPageLayout> pages;
  const bool generalI = model == 0 || model == 5 || model == 9 || model == 10 || (model >= 14 && model <= 18);
  if (IsZe4000(model))
    pages.push_back(GeneralZe4000());
  else
    pages.push_back(generalI ? GeneralI(angle) : GeneralC(model));
  if (!IsZe4000(model)) pages.push_back(TimingFor(model));
  pages.push_back(AdjustFor(model, angle));
  pages.push_back(SetupPage(model, angle));
  return pages;
}

}  // namespace svc
