// A new linear barcode field's defaults, its data handed to other fields and the print log,
// and its field-list icon by data source.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/barcodefields/tests/TestBarField.h"
#include "engine/core/setup/SetupData.h"
#include "engine/label/tests/LabelTestBase.h"

using namespace bartypes;
using barcodetest::TestBar;

TEST(Fld1DBarEdit, NewFieldDefaults) {
  labeltest::LabelFixture fx;
  TestBar f(fx.label.get());
  fx.hosts.notices.clear();
  f.AddGeneralIntoEditField(1);
  EXPECT_EQ(f.GetBarType(), kCode39) << "no set-up data: Code 39";
  EXPECT_EQ(std::u16string(f.Bar().format), u"");
  EXPECT_EQ(f.Bar().ratio, kRatio2to1);
  EXPECT_EQ(f.Bar().moduleWidth, 303);
  EXPECT_EQ(f.Bar().barHeight, 150);
  EXPECT_EQ(f.Record().box.right - f.Record().box.left, 303);
  EXPECT_EQ(f.Record().box.bottom - f.Record().box.top, 202);
  EXPECT_TRUE(f.CheckIfBarHasHumanReadable());
  EXPECT_EQ(f.Bar().setCounting, kSetCountingOff);
  EXPECT_EQ(f.IsPrintAsBitmap(), 1) << "the test driver draws no barcodes itself";
  EXPECT_EQ(fx.hosts.Count('A', appif::kPrintJob), 1) << "the host may change the defaults";

  // Without the full flag only the label hears the field's two print settings.
  unsigned char before[sizeof(tagLABEL_BARCODE)];
  std::memcpy(before, &f.Bar(), sizeof before);
  f.Record().printDisabled = 1;
  f.Record().prePrinted = 1;
  f.AddGeneralIntoEditField(0);
  EXPECT_EQ(fx.label->GetGlobalDisablePrinting(), 1);
  EXPECT_EQ(fx.label->GetGlobalPrePrinted(), 1);
  EXPECT_EQ(std::memcmp(before, &f.Bar(), sizeof before), 0);
  EXPECT_EQ(fx.hosts.Count('A', appif::kPrintJob), 1);
  f.Record().printDisabled = 0;
  f.Record().prePrinted = 0;
  f.AddGeneralIntoEditField(0);
  EXPECT_EQ(fx.label->GetGlobalDisablePrinting(), 0);
  EXPECT_EQ(fx.label->GetGlobalPrePrinted(), 0);

  // A configured default type brings its default mask.
  CSetupData setup;
  setup.Data().DefaultBarcode = kEan13;
  CLabel label(nullptr, nullptr, nullptr, &setup);
  TestBar g(&label);
  g.AddGeneralIntoEditField(1);
  EXPECT_EQ(g.GetBarType(), kEan13);
  EXPECT_EQ(std::u16string(g.Bar().format), std::u16string(13, u'^'));
}

TEST(Fld1DBarEdit, CopyToOtherAndLogging) {
  labeltest::LabelFixture fx;
  TestBar f(fx.label.get());
  f.SetBarType(kCode128);
  f.SetFieldContent(u"AB\u00BC\u00AA\u00AACD", nullptr);
  char16_t out[301];
  int counter = -1, variable = -1;
  f.CopyToOther(1, out, 301, &counter, &variable);
  EXPECT_EQ(std::u16string(out), u"AB\u00AACD") << "mode 1 drops the command characters";
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(variable, 0);
  f.CopyToOther(0, out, 4, &counter, &variable);
  EXPECT_EQ(std::u16string(out), u"AB\u00BC");
  f.Bar().dataSource = '#';
  f.CopyToOther(0, out, 301, &counter, &variable);
  EXPECT_EQ(variable, 1);

  char16_t name[100], content[301];
  EXPECT_EQ(f.CheckIfFieldToBeLogged(name, 100, content, 301), 0);
  f.Bar().dataSource = '!';
  f.SetFieldName(u"Typed");
  EXPECT_EQ(f.CheckIfFieldToBeLogged(name, 100, content, 301), 1);
  EXPECT_EQ(std::u16string(name), u"Typed");
}

TEST(Fld1DBarEdit, FieldListIcons) {
  labeltest::LabelFixture fx;
  struct Row {
    bool counter;
    char source;
    const char16_t* name;
    int database;
    int icon;
  };
  const Row rows[] = {{false, '!', u"", 0, 1},  {false, '"', u"A", 0, 2},  {false, '#', u"C", 1, 3},
                      {false, '#', u"C", 2, 4}, {false, ' ', u"", 0, 0},   {true, '!', u"", 0, 1},
                      {true, ' ', u"@G", 0, 3}, {true, ' ', u"@@G", 0, 4}, {true, ' ', u"@@", 0, 0},
                      {true, ' ', u"@", 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(int(&r - rows));
    TestBar f(fx.label.get(), r.counter);
    f.Bar().dataSource = r.source;
    f.SetDatabaseFieldName(r.name);
    f.SetDatabaseNumber(BYTE(r.database));
    EXPECT_EQ(f.GetFieldListBitmapNoForDataType(), r.icon);
  }
}

TEST(Fld1DBarEdit, PokedDataTooLongIsRefused) {
  labeltest::LabelFixture fx;
  TestBar f(fx.label.get());
  f.SetFieldContent(u"OLD", nullptr);
  EXPECT_EQ(f.PokeFieldWithNewData(std::u16string(400, u'x').c_str()), 0);
  EXPECT_EQ(std::u16string(f.GetFieldContent()), u"OLD");
  EXPECT_EQ(f.LastFault().fault, barcheck::Fault::kTooLong);
  f.RememberContent();
  f.PokeFieldWithNewData(u"NEW");
  EXPECT_EQ(std::u16string(f.GetFieldContent()), u"NEW");
  f.RestoreContent();
  EXPECT_EQ(std::u16string(f.GetFieldContent()), u"OLD");
}
