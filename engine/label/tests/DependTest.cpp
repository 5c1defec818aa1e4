// The update chain between dependent fields: chains settle, loops stop, formula fields
// follow the fields they read, counters push their texts, and labels on two threads keep
// to themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/label/content/Depend.h"
#include "engine/label/content/Formula.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"

namespace {

using namespace testsupport::text;

// A text field that recomposes its content when a source its reference names changes.
struct LinkedField : testsupport::TestTextField {
  LinkedField(CLabel* label, const std::u16string& name, const std::u16string& ref)
      : TestTextField(label, name, ref) {}
  int FieldCanBeSourceForOthers(char16_t* name) override {
    std::char_traits<char16_t>::copy(name, FieldName(), std::char_traits<char16_t>::length(FieldName()) + 1);
    return FieldName()[0] ? 1 : 0;
  }
  void UpdateFieldFromOtherFieldData(int mode, const char16_t* sourceName, const char16_t*, int,
                                     char16_t* ref) override {
    names.push_back(sourceName);
    if (!ReferenceNamesField(ref, sourceName)) return;
    char16_t text[401] = {};
    int automatic = 0, concatenated = 0;
    CField::CopyOtherFields(mode, text, 400, ref, &automatic, &concatenated, 0);
    if (content != text) {
      nesting.push_back(GetLabel()->Depend().FullNesting());
      content = text;
      LabelData()->contentChanged = 1;
    }
  }
  void RefreshDataFromOtherFields(int) override { ++refreshes; }
  void UpdateFieldFormatFromOther(const char16_t* name, const char16_t*, const char16_t* newFormat) override {
    formats.push_back(std::u16string(name) + u"=" + newFormat);
  }
  void ConvertToUpperCase() override {
    if (!upper) return;
    for (char16_t& c : content)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  void SetAutoIndex(std::int64_t index) override { autoIndex = WORD(index); }
  int GetCurrentAutoString(char16_t* text, int capacity) override {
    if (!IsCountField()) return 0;
    std::u16string value = content.substr(0, static_cast<std::size_t>(capacity - 1));
    std::copy(value.begin(), value.end(), text);
    text[value.size()] = 0;
    return static_cast<int>(value.size());
  }
  int IsCountField() override { return Record().fieldType == kFieldAutonumText ? 1 : 0; }

  std::vector<std::u16string> names, formats;
  std::vector<int> nesting;
  int refreshes = 0;
  bool upper = false;
  int autoIndex = -1;
};

struct Chain : ::testing::Test {
  LinkedField* Add(const std::u16string& name, const std::u16string& ref = u"", const std::u16string& content = u"") {
    auto* f = new LinkedField(fx.label.get(), name, ref);
    f->content = content;
    fx.label->AddFieldEx(f, 0, 0);
    return f;
  }
  labeltest::LabelFixture fx;
};

// C takes B, B takes A; in list order C, B, A the first pass changes B and the nested pass C.
TEST_F(Chain, OneCallSettlesAChain) {
  LinkedField* c = Add(u"C", u"B+\"!\"");
  LinkedField* b = Add(u"B", u"A+\"b\"");
  LinkedField* a = Add(u"A", u"", u"x");
  fx.label->Data().busy = 2;
  fx.label->Depend().UpdateAllDependencies(0);
  EXPECT_EQ(b->content, u"xb");
  EXPECT_EQ(c->content, u"xb!");
  ASSERT_FALSE(b->nesting.empty());
  EXPECT_EQ(b->nesting.front(), 1);
  EXPECT_EQ(c->nesting.back(), 2);
  EXPECT_EQ(fx.label->Depend().FullNesting(), 0);
  EXPECT_EQ(fx.label->Depend().PassNesting(), 0);
  EXPECT_EQ(fx.label->Data().dependencyPass, 0);
  EXPECT_EQ(a->refreshes, 1);  // once, after the outermost call
  EXPECT_LT(fx.label->Data().busy, 2);
  // the source names reach the fields upper-cased
  EXPECT_NE(std::find(c->names.begin(), c->names.end(), u"B"), c->names.end());
}

TEST_F(Chain, FieldsTakingEachOtherStopAfterFourPasses) {
  LinkedField* a = Add(u"A", u"B+\"a\"", u"");
  LinkedField* b = Add(u"B", u"A+\"b\"", u"");
  fx.label->Depend().UpdateAllDependencies(0);
  ASSERT_FALSE(a->nesting.empty());
  ASSERT_FALSE(b->nesting.empty());
  const int deepest = std::max(*std::max_element(a->nesting.begin(), a->nesting.end()),
                               *std::max_element(b->nesting.begin(), b->nesting.end()));
  EXPECT_LE(deepest, CDepend::kMaxNesting);
  EXPECT_LE(a->content.size(), 8u);
  EXPECT_EQ(fx.label->Depend().FullNesting(), 0);
  EXPECT_EQ(fx.label->Depend().PassNesting(), 0);
  // and the next call runs again from the top
  const std::u16string before = a->content;
  fx.label->Depend().UpdateAllDependencies(0);
  EXPECT_GT(a->content.size(), before.size());
}

// (2*Weight) reads Weight: the old check by "+" and "*" parts missed it and printed a stale value.
TEST_F(Chain, FormulaFieldFollowsTheFieldItReads) {
  testsupport::TempFolder folder;
  folder.Write("constant.ini", "[Formula]\n");
  CFormula formula;
  formula.Formula_Init(W((folder / "constant.ini").string()).c_str(), W(folder.path().string()).c_str());
  fx.label->SetFormula(&formula);
  LinkedField* weight = Add(u"Weight", u"", u"2");
  LinkedField* twice = Add(u"Twice", u"(2*Weight)", u"4");
  EXPECT_EQ(CDepend::OtherFieldNameMatch(u"(2*Weight)", u"Weight"), 0);
  EXPECT_EQ(CField::ReferenceNamesField(u"(2*Weight)", u"WEIGHT"), 1);
  EXPECT_EQ(CField::ReferenceNamesField(u"(2*Weightless)", u"Weight"), 0);
  weight->content = u"5";
  fx.label->Depend().UpdateAllDependencies(1);
  EXPECT_EQ(twice->content, u"10");
}

TEST_F(Chain, NothingMovesWithoutALabelFormat) {
  Add(u"A", u"", u"x");
  LinkedField* b = Add(u"B", u"A");
  fx.label->Data().formatDefined = 0;
  fx.label->Data().dependencyPass = 7;
  fx.label->Depend().UpdateAllDependencies(0);
  EXPECT_EQ(b->content, u"");
  EXPECT_EQ(fx.label->Data().dependencyPass, 7);
  EXPECT_EQ(fx.label->Depend().PassNesting(), 0);
}

TEST_F(Chain, PushesSkipTheSourceAndFormatsSkipItsName) {
  LinkedField* a = Add(u"A", u"A", u"x");
  LinkedField* other = Add(u"a", u"A");
  LinkedField* b = Add(u"B", u"A");
  b->upper = true;
  fx.label->Depend().UpdateDependentFieldsEx(0, a, u"a", u"y");
  EXPECT_TRUE(a->names.empty());
  ASSERT_EQ(b->names.size(), 1u);
  EXPECT_EQ(b->names[0], u"A");
  fx.label->Depend().UpdateFormatOfDependentFields(a, u"A", u"^^", u"^^^");
  EXPECT_TRUE(a->formats.empty());
  EXPECT_TRUE(other->formats.empty());
  ASSERT_EQ(b->formats.size(), 1u);
  EXPECT_EQ(b->formats[0], u"A=^^^");
  a->content = u"low";
  fx.label->Depend().UpdateAllDependencies(0);
  EXPECT_EQ(b->content, u"LOW");
}

TEST_F(Chain, HeldUpdatesPushNothing) {
  LinkedField* a = Add(u"A", u"", u"x");
  LinkedField* b = Add(u"B", u"A");
  fx.hosts.app.SetUpdateHold(1);
  fx.label->Depend().UpdateDependentFieldsEx(0, a, u"A", u"y");
  EXPECT_TRUE(b->names.empty());
  fx.hosts.app.SetUpdateHold(0);
  fx.label->Depend().UpdateDependentFieldsEx(0, a, u"A", u"y");
  EXPECT_EQ(b->names.size(), 1u);
}

TEST_F(Chain, CounterTextsReachTheirDependents) {
  LinkedField* counter = Add(u"Cnt", u"", u"0007");
  counter->Record().fieldType = kFieldAutonumText;
  LinkedField* copy = Add(u"Copy", u"Cnt");
  auto& state = fx.label->Data().printState;
  fx.label->Depend().UpdateAllAutofieldDependencies();
  EXPECT_TRUE(copy->names.empty());  // nothing printed and nothing to print
  state.totalQuantity = 5;
  state.printedCount = 2;
  state.startOffset = 1;
  fx.label->Depend().UpdateAllAutofieldDependencies();
  EXPECT_EQ(counter->autoIndex, 3);
  EXPECT_EQ(copy->content, u"0007");
  counter->dataType = kDataOtherFields;
  copy->names.clear();
  fx.label->Depend().UpdateAllAutofieldDependencies();
  EXPECT_TRUE(copy->names.empty());
}

// Two labels updated and composed on two threads at once each get their own results.
TEST(ChainThreads, TwoLabelsOnTwoThreads) {
  testsupport::TempFolder folder;
  folder.Write("constant.ini", "[Formula]\nTax=0.5\n");
  CFormula formula;
  formula.Formula_Init(W((folder / "constant.ini").string()).c_str(), W(folder.path().string()).c_str());
  struct Side {
    labeltest::LabelFixture fx;
    LinkedField* source;
    LinkedField* half;
    LinkedField* text;
    std::vector<std::u16string> failures;
  };
  // the labels are made here; only their updates run on the threads
  auto make = [&](Side& side) {
    side.fx.label->SetFormula(&formula);
    side.half = new LinkedField(side.fx.label.get(), u"H", u"(N*$Tax):1");
    side.text = new LinkedField(side.fx.label.get(), u"T", u"\"#\"+N");
    side.source = new LinkedField(side.fx.label.get(), u"N", u"");
    side.fx.label->AddFieldEx(side.half, 0, 0);
    side.fx.label->AddFieldEx(side.text, 0, 0);
    side.fx.label->AddFieldEx(side.source, 0, 0);
  };
  auto run = [](Side* side, int seed) {
    for (int i = 0; i < 150; ++i) {
      const int n = seed * 200 + i;
      side->source->content = W(std::to_string(n));
      side->fx.label->Depend().UpdateAllDependencies(0);
      const std::string want = std::to_string(n / 2) + (n % 2 ? ".5" : ".0");
      if (side->half->content != W(want) || side->text->content != u"#" + W(std::to_string(n)))
        side->failures.push_back(side->half->content + u" " + side->text->content);
    }
  };
  Side a, b;
  make(a);
  make(b);
  std::thread one(run, &a, 1), two(run, &b, 2);
  one.join();
  two.join();
  const auto& first = a.failures;
  const auto& second = b.failures;
  EXPECT_TRUE(first.empty()) << first.size();
  EXPECT_TRUE(second.empty()) << second.size();
}

}  // namespace
