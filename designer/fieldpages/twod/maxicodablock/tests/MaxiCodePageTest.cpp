// The MaxiCode page in the real field property sheet over the real field: the post code
// checked against its country while typed, the country dialog, structured append, the
// printer's own MaxiCode, a database value that is no country code, and the symbol the page
// configures read back by zxing-cpp.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "designer/fieldpages/twod/maxicodablock/MaxiCodablockPages.h"
#include "designer/fieldpages/twod/maxicodablock/tests/MaxiCodablockFixture.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/barcode/Decoders.h"
#include "ui/sheet/Refusal.h"

namespace {

using namespace mctest;

constexpr int kPost = 8267, kCountry = 8245, kClass = 8247, kMessage = 8249;
constexpr int kPostType = 8250, kCountryType = 8251, kCountryName = 8257;
constexpr int kSymbolNo = 8262, kSymbols = 8265, kInPrinter = 8243, kSelectCountry = 8260;


testsupport::Decoded ReadMaxi(CFldMaxiCode& f) {
  const RECT& box = f.Record().box;
  const int per10mm = f.DotsPer10mm();
  const RECT dots{0, 0, (box.right - box.left) * per10mm / 100, (box.bottom - box.top) * per10mm / 100};
  plat::gdi::OwnedBitmap picture(f.MaxiCodeToBitmap(dots, 0));
  if (!picture) return {};
  testsupport::ZxingOptions o;
  o.formats = "MaxiCode";
  o.pure = true;
  return testsupport::ReadWithZxing(testsupport::GreyOf(picture).WithMargin(10), o);
}

TEST(MaxiCodePage, PostCodeCheckedAgainstItsCountryWhileTyped) {
  Fixture f;
  CFldMaxiCode* maxi = f.Maxi();
  f.Edit(*maxi, designer::MaxiCodePages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    EXPECT_TRUE(s.OkButton()->isEnabled()) << Note(s, kPost);
    struct Case {
      const char *country, *postcode;
      bool passes;
      int noteAt;  // the control whose note names the part
    } cases[] = {
        {"840", "12345", true, 0},      {"840", "123456789", true, 0}, {"840", "123456", false, kPost},
        {"826", "SW1A1A", true, 0},     {"528", "1234", true, 0},      {"528", "1234AB", true, 0},
        {"276", "12345678", true, 0},   {"84", "12345", false, kCountry}, {"840", "", false, kPost},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.country) + "/" + c.postcode);
      Type(C<QLineEdit>(s, kCountry), c.country);
      Type(C<QLineEdit>(s, kPost), c.postcode);
      EXPECT_EQ(s.OkButton()->isEnabled(), c.passes);
      if (!c.passes) {
        const std::string note = Note(s, c.noteAt);
        EXPECT_NE(note.find(c.noteAt == kPost ? "Postcode: " : "Country code: "), std::string::npos) << note;
      }
    }
    // the post code edit takes what the country's longest form holds
    Type(C<QLineEdit>(s, kCountry), "826");
    EXPECT_EQ(C<QLineEdit>(s, kPost)->maxLength(), 7);
    Type(C<QLineEdit>(s, kCountry), "840");
    EXPECT_EQ(C<QLineEdit>(s, kPost)->maxLength(), 9);
    Type(C<QLineEdit>(s, kPost), "123456789");
    Type(C<QLineEdit>(s, kClass), "1");
    EXPECT_FALSE(s.OkButton()->isEnabled());
    EXPECT_NE(Note(s, kClass).find("Service class: "), std::string::npos) << Note(s, kClass);
    Type(C<QLineEdit>(s, kClass), "001");
    Type(C<QLineEdit>(s, kMessage), "PARCEL 7");
    ASSERT_TRUE(s.OkButton()->isEnabled());
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  const tagLABEL_MAXICODE& m = maxi->Maxi();
  EXPECT_EQ(m.mode, 2);
  EXPECT_EQ(fixedtext::View(m.postcode), u"123456789");
  EXPECT_EQ(m.country, 840);
  EXPECT_EQ(m.serviceClass, 1);
  EXPECT_EQ(maxi->Content(), u"PARCEL 7");
  // zxing-cpp reads the structured carrier message: post code, country, class
  const testsupport::Decoded zx = ReadMaxi(*maxi);
  ASSERT_TRUE(zx.ok) << zx.error;
  EXPECT_EQ(zx.text.substr(0, 18), std::string("123456789\x1D" "840\x1D" "001\x1D"));
  EXPECT_NE(zx.text.find("PARCEL 7"), std::string::npos) << zx.text;
}

TEST(MaxiCodePage, Mode3ForALetteredPostCodeReadsBack) {
  Fixture f;
  CFldMaxiCode* maxi = f.Maxi(u"152382802", 840, 1, u"UK PARCEL");
  f.Edit(*maxi, designer::MaxiCodePages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    Type(C<QLineEdit>(s, kCountry), "826");
    Type(C<QLineEdit>(s, kPost), "W1T4JE");
    Type(C<QLineEdit>(s, kClass), "012");
    ASSERT_TRUE(s.OkButton()->isEnabled()) << Note(s, kPost);
    s.OkButton()->click();
  });
  EXPECT_EQ(maxi->Maxi().mode, 3);
  const testsupport::Decoded zx = ReadMaxi(*maxi);
  ASSERT_TRUE(zx.ok) << zx.error;
  EXPECT_EQ(zx.text.substr(0, 15), std::string("W1T4JE\x1D" "826\x1D" "012\x1D"));
}

TEST(MaxiCodePage, SelectCountryFillsTheCodeAndLimitsThePostCode) {
  Fixture f;
  int handedIn = -2, answer = 91;
  bool ok = true;
  f.dialogs.postCountry = [&](QWidget*, int& row) {
    handedIn = row;
    if (ok) row = answer;
    return ok;
  };
  CFldMaxiCode* maxi = f.Maxi();
  f.Edit(*maxi, designer::MaxiCodePages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    ASSERT_TRUE(C<QPushButton>(s, kSelectCountry)->isEnabled());
    C<QPushButton>(s, kSelectCountry)->click();
    EXPECT_EQ(handedIn, 92);  // 840, United States of America
    EXPECT_EQ(C<QLineEdit>(s, kCountry)->text(), "826");
    EXPECT_EQ(C<QLineEdit>(s, kPost)->maxLength(), 7);
    EXPECT_EQ(C<QLineEdit>(s, kPost)->text(), "1523828");  // cut to the limit
    // Cancel, and a country not in the table handed in as -1
    ok = false;
    Type(C<QLineEdit>(s, kCountry), "999");
    C<QPushButton>(s, kSelectCountry)->click();
    EXPECT_EQ(handedIn, -1);
    EXPECT_EQ(C<QLineEdit>(s, kCountry)->text(), "999");
    s.CancelButton()->click();
  });
  EXPECT_EQ(maxi->Maxi().country, 840);

  // without the dialog the button is disabled
  f.dialogs.postCountry = nullptr;
  f.Edit(*maxi, designer::MaxiCodePages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    EXPECT_FALSE(C<QPushButton>(s, kSelectCountry)->isEnabled());
    s.CancelButton()->click();
  });
}

TEST(MaxiCodePage, SymbolNumbersAndStructuredAppend) {
  Fixture f;
  CFldMaxiCode* maxi = f.Maxi();
  maxi->Maxi().symbolNumber = 0;
  maxi->Maxi().symbolCount = 0;
  f.Edit(*maxi, designer::MaxiCodePages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    EXPECT_EQ(C<QLineEdit>(s, kSymbolNo)->text(), "1");
    EXPECT_EQ(C<QLineEdit>(s, kSymbols)->text(), "1");
    Type(C<QLineEdit>(s, kSymbols), "2");
    Type(C<QLineEdit>(s, kSymbolNo), "3");
    EXPECT_FALSE(s.OkButton()->isEnabled());
    EXPECT_NE(Note(s, kSymbolNo).find("Symbol no."), std::string::npos) << Note(s, kSymbolNo);
    Type(C<QLineEdit>(s, kSymbolNo), "2");
    EXPECT_TRUE(s.OkButton()->isEnabled());
    s.OkButton()->click();
  });
  EXPECT_EQ(maxi->Maxi().symbolNumber, 2);
  EXPECT_EQ(maxi->Maxi().symbolCount, 2);

  // the printer's own MaxiCode (function 190): 0 none, 1 without and 2 with structured append
  struct Case {
    int native;
    bool inPrinterShown, symbolsShownChecked;
  } cases[] = {{0, false, true}, {1, true, false}, {2, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.native);
    f.labels.driver.answers[subcode::NativeMaxiCode] = c.native;
    maxi->Maxi().printAsBitmap = 0;
    f.Edit(*maxi, designer::MaxiCodePages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
      auto* inPrinter = C<QCheckBox>(s, kInPrinter);
      EXPECT_EQ(inPrinter->isVisible(), c.inPrinterShown);
      EXPECT_EQ(inPrinter->isChecked(), c.inPrinterShown);
      EXPECT_EQ(C<QLineEdit>(s, kSymbolNo)->isVisible(), c.symbolsShownChecked);
      EXPECT_EQ(C<QLineEdit>(s, kSymbols)->isVisible(), c.symbolsShownChecked);
      if (c.inPrinterShown) {
        inPrinter->click();  // printed as a picture: structured append is the program's
        EXPECT_TRUE(C<QLineEdit>(s, kSymbolNo)->isVisible());
        inPrinter->click();
      }
      s.OkButton()->click();
    });
    EXPECT_EQ(maxi->Maxi().printAsBitmap, c.native ? 0 : 1);
  }
}

TEST(MaxiCodePage, WithoutCarrierMessageMode4KeepsTheStoredParts) {
  Fixture f;
  CFldMaxiCode* maxi = f.Maxi(u"12345", 840, 7, u"ONLY A MESSAGE");
  maxi->Maxi().postalFlag = 0;
  f.Edit(*maxi, designer::MaxiCodePages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    for (int id : {kPost, kCountry, kClass, kPostType, kCountryType, kSelectCountry, 1164, 1165, 1166})
      EXPECT_FALSE(C(s, id)->isVisible()) << id;
    EXPECT_TRUE(C(s, kMessage)->isVisible());
    EXPECT_EQ(C<QLineEdit>(s, kMessage)->maxLength(), 94);
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  const tagLABEL_MAXICODE& m = maxi->Maxi();
  EXPECT_EQ(m.mode, 4);
  EXPECT_EQ(fixedtext::View(m.postcode), u"12345");
  EXPECT_EQ(m.country, 840);
  EXPECT_EQ(m.serviceClass, 7);
  const testsupport::Decoded zx = ReadMaxi(*maxi);
  ASSERT_TRUE(zx.ok) << zx.error;
  EXPECT_EQ(zx.text, "ONLY A MESSAGE");

  // a structured field limits its message to 84 characters
  maxi->Maxi().postalFlag = 1;
  f.Edit(*maxi, designer::MaxiCodePages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    EXPECT_EQ(C<QLineEdit>(s, kMessage)->maxLength(), 84);
    EXPECT_TRUE(C(s, kPost)->isVisible());
    s.CancelButton()->click();
  });
}

// A database column whose current value is no country code shows as read, marked with the
// part, and OK stays disabled while it stands (it used to become "0" digits and misroute).
TEST(MaxiCodePage, ADatabaseCountryThatIsNoNumberIsShownAndRefused) {
  Fixture f;
  std::u16string value = u"8A0";
  designer::Dialogs().databaseNames = [](int, bool first, std::u16string& name) {
    if (!first) return false;
    name = u"Country";
    return true;
  };
  designer::Dialogs().databaseValue = [&](int kind, const std::u16string& column, std::u16string& out) {
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(column, u"Country");
    out = value;
    return true;
  };
  CFldMaxiCode* maxi = f.Maxi();
  f.Edit(*maxi, designer::MaxiCodePages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    auto* type = C<QComboBox>(s, kCountryType);
    type->setCurrentIndex(2);
    auto* names = C<QComboBox>(s, kCountryName);
    ASSERT_TRUE(names->isVisible());
    ASSERT_EQ(names->findText("Country"), 0);
    names->activated(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(C<QLineEdit>(s, kCountry)->text(), "8A0");
    EXPECT_FALSE(s.OkButton()->isEnabled());
    EXPECT_NE(Note(s, kCountry).find("Country code: "), std::string::npos) << Note(s, kCountry);
    value = u"826";
    names->activated(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(C<QLineEdit>(s, kCountry)->text(), "826");
    Type(C<QLineEdit>(s, kPost), "W1T4JE");
    EXPECT_TRUE(s.OkButton()->isEnabled()) << Note(s, kPost);
    s.OkButton()->click();
  });
  const tagLABEL_MAXICODE& m = maxi->Maxi();
  EXPECT_EQ(m.sources[kMaxiCountry], 0x81);
  EXPECT_EQ(fixedtext::View(m.sourceNames[kMaxiCountry]), u"Country");
  EXPECT_EQ(m.sources[kMaxiPostcode], kMaxiFixed);
  EXPECT_EQ(m.mode, 3);
}

}  // namespace

namespace {

TEST(MaxiCodePage, ApplyKeepsTheFieldsRecordAsTheLabelsLastMaxiCode) {
  Fixture f;
  CFldMaxiCode* maxi = f.Maxi(u"123456789", 840, 3);
  CLabel& label = *f.labels.label;
  f.Edit(*maxi, designer::MaxiCodePages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    EXPECT_FALSE(label.LastUsed().Held(LastUsedKind::kMaxiCode));
    s.OkButton()->click();
  });
  tagLABEL_MAXICODE kept{};
  ASSERT_TRUE(label.LastUsed().Take(LastUsedKind::kMaxiCode, kept));
  EXPECT_EQ(std::u16string(kept.postcode), u"123456789");
  EXPECT_EQ(kept.serviceClass, 3);
  EXPECT_EQ(kept.country, 840);
}

}  // namespace
