// The symbology table against the rules it encodes, each rule stated once as the set of
// types it names, and the page's menu built from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "designer/fieldpages/barcode/SymbologyTable.h"
#include "engine/label/barcode/BarTypes.h"

namespace {

using namespace designer::barcodepage;

std::set<int> Where(bool (*rule)(const Symbology&)) {
  std::set<int> out;
  for (const Symbology& s : Symbologies())
    if (rule(s)) out.insert(s.id);
  return out;
}

TEST(SymbologyTable, TypeLettersAreTheMenuIdsInMenuOrder) {
  const int order[] = {100, 101, 118, 116, 114, 103, 104, 109, 110, 111, 112, 102,
                       105, 124, 115, 106, 117, 119, 108, 113, 120, 121, 122, 123};
  ASSERT_EQ(Symbologies().size(), std::size(order));
  for (std::size_t i = 0; i < std::size(order); ++i) {
    SCOPED_TRACE(i);
    const Symbology& s = Symbologies()[i];
    EXPECT_EQ(s.id, order[i]);
    // the engine's type of that letter, with the same menu text
    const bartypes::BarType* t = bartypes::Find(s.id);
    ASSERT_NE(t, nullptr);
    if (!t->menuText.empty()) {
      EXPECT_EQ(t->menuText, s.menuText);
    }
    EXPECT_EQ(FindSymbology(s.id), &s);
  }
  EXPECT_EQ(FindSymbology(107), nullptr);
  EXPECT_EQ(FindSymbology(99), nullptr);
}

struct RuleCase {
  const char* rule;
  bool (*holds)(const Symbology&);
  std::set<int> types;
};

TEST(SymbologyTable, EachRuleNamesItsTypes) {
  const RuleCase cases[] = {
      {"greyed in the resource", [](const Symbology& s) { return !s.inResource && !s.appended; },
       {116, 124, 117, 119, 121}},
      {"appended with their modules", [](const Symbology& s) { return s.appended; }, {122, 123}},
      {"check digit shown", [](const Symbology& s) { return s.checkBox == CheckBox::kShown; },
       {100, 101, 102, 105, 106, 117, 119, 124}},
      {"check digit hidden and checked", [](const Symbology& s) { return s.checkBox == CheckBox::kHiddenOn; },
       {103, 104, 109, 110, 115, 116, 118}},
      {"check digit hidden and unchecked", [](const Symbology& s) { return s.checkBox == CheckBox::kHiddenOff; },
       {108, 111, 112, 114, 120, 121, 122, 123}},
      {"check digit hidden, state kept", [](const Symbology& s) { return s.checkBox == CheckBox::kHiddenKept; },
       {113}},
      {"no alignment", [](const Symbology& s) { return !s.alignment; },
       {103, 104, 109, 110, 111, 112, 115, 119, 122, 123}},
      {"Advanced...", [](const Symbology& s) { return s.advanced; }, {100, 109, 110, 111, 112, 117, 121, 120}},
      {"HIBC", [](const Symbology& s) { return s.hibc; }, {101, 102, 108, 113}},
      {"ratio hidden after a choice", [](const Symbology& s) { return !s.ratioShown; },
       {103, 104, 108, 109, 110, 111, 112, 113, 114, 115, 117, 119, 120, 121}},
      {"ratio hidden at opening", [](const Symbology& s) { return !s.ratioShownAtOpening; },
       {103, 104, 108, 109, 110, 111, 112, 113, 114, 115, 117, 120, 121}},
      {"quiet zones forced on", [](const Symbology& s) { return s.quiet == QuietZones::kForcedOn; }, {119}},
      {"quiet zones forced off", [](const Symbology& s) { return s.quiet == QuietZones::kForcedOff; }, {122, 123}},
      {"\"_\" filled with \"?\"", [](const Symbology& s) { return s.placeholder == u'?'; }, {108, 113, 114, 120, 121}},
      {"command keys", [](const Symbology& s) { return s.commandKeys; }, {108, 113, 120, 121}},
      {"no human readable", [](const Symbology& s) { return !s.humanReadable; }, {122, 123}},
      {"default masks never compared", [](const Symbology& s) { return s.maskCompare == MaskCompare::kNever; },
       {103, 104, 109, 110, 111, 112, 119, 102}},
      {"compared for other-field data only",
       [](const Symbology& s) { return s.maskCompare == MaskCompare::kOnlyOtherFields; }, {105, 106, 115, 116}},
      {"check digit on after a choice", [](const Symbology& s) { return s.checkDefault; },
       {118, 116, 103, 104, 109, 110, 115, 119, 121}},
      {"check-digit question at OK", [](const Symbology& s) { return s.checkedAtApply; },
       {100, 101, 102, 103, 104, 105, 106, 109, 113, 115, 116, 117, 118, 119, 120, 121, 124}},
      {"live check stops at validity", [](const Symbology& s) { return s.live == LiveCheck::kValidityOnly; },
       {108, 111, 112, 114, 120}},
      {"\"Check digit\" toggles", [](const Symbology& s) { return s.checkClick == CheckClick::kToggle; },
       {100, 101, 102, 104, 105, 106, 117, 124}},
      {"\"Check digit\" sets it", [](const Symbology& s) { return s.checkClick == CheckClick::kOn; },
       {108, 109, 110, 111, 112, 113, 114, 118, 120, 121}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(Where(c.holds), c.types);
  }
}

TEST(SymbologyTable, DefaultMasks) {
  struct Case {
    int id;
    const char16_t* mask;  // null: none written
  };
  const Case cases[] = {
      {116, u"^^^^^^^^^"}, {103, u"^^^^^^^^^^^^^"}, {104, u"^^^^^^^^"}, {109, u"^^^^^^^^^^^^"}, {110, u"^^^^^^^"},
      {111, u"^^"},        {112, u"^^^^^"},         {102, u""},         {105, u""},             {115, u"^^^^^^^^^^^^^^"},
      {106, u""},          {117, u""},              {119, u"^^^^^^^^"}, {100, nullptr},         {108, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const Symbology* s = FindSymbology(c.id);
    ASSERT_NE(s, nullptr);
    if (!c.mask) {
      EXPECT_EQ(s->mask, nullptr);
    } else {
      EXPECT_EQ(std::u16string(s->mask), c.mask);
    }
  }
  EXPECT_TRUE(IsDefaultMask(u"", u'#'));
  EXPECT_TRUE(IsDefaultMask(u"#############", u'#'));
  EXPECT_TRUE(IsDefaultMask(u"001###############", u'#'));
  EXPECT_FALSE(IsDefaultMask(u"################", u'#'));  // the DataBar mask stays
  EXPECT_FALSE(IsDefaultMask(u"ABC###", u'#'));
  EXPECT_EQ(WithDigitChar(u"00^^", u'#'), u"00##");
}

TEST(SymbologyTable, TheMenuHoldsTypeRatioAndWidthPopups) {
  const auto menu = MakeBarcodeMenu({}, u"Typ", u"Verhaeltnis", u"Breite");
  ASSERT_EQ(menu->items.size(), 3u);
  EXPECT_EQ(menu->items[0].text, u"Typ");
  EXPECT_EQ(menu->items[1].text, u"Verhaeltnis");
  EXPECT_EQ(menu->items[2].text, u"Breite");
  EXPECT_EQ(Popup(*menu, 0).items.size(), 22u);  // no Pharma Code, no IMB without their modules
  EXPECT_EQ(Popup(*menu, 1).items.size(), 3u);
  ASSERT_EQ(Popup(*menu, 2).items.size(), 40u);
  EXPECT_EQ(Popup(*menu, 2).items[20].text, u"21");
  for (const Symbology& s : Symbologies())
    if (!s.appended) {
      EXPECT_EQ(menu->Find(s.id)->enabled, s.inResource) << s.id;
    }
  EXPECT_EQ(menu->Find(201)->text, u"2/5");

  const auto withModules = MakeBarcodeMenu({.pharmacode = true, .intelligentMail = true}, u"", u"", u"");
  ASSERT_NE(withModules->Find(122), nullptr);
  EXPECT_FALSE(withModules->Find(122)->enabled);
  EXPECT_FALSE(withModules->Find(123)->enabled);
  // a bitmap barcode takes every type but 2/5 5 Bar, DataBar only with its module
  EnableAll(*withModules, {.pharmacode = true, .intelligentMail = true});
  EXPECT_TRUE(withModules->Find(123)->enabled);
  EXPECT_TRUE(withModules->Find(117)->enabled);
  EXPECT_FALSE(withModules->Find(121)->enabled);
  EXPECT_FALSE(withModules->Find(124)->enabled);
  // each appended type by its own module: IMB without Pharma Code stays IMB
  const auto mailOnly = MakeBarcodeMenu({.intelligentMail = true}, u"", u"", u"");
  EnableAll(*mailOnly, {.intelligentMail = true});
  ASSERT_NE(mailOnly->Find(123), nullptr);
  EXPECT_TRUE(mailOnly->Find(123)->enabled);
}

}  // namespace
