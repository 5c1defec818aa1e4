// A counter text whose mask the page derived, printed through the ZPL driver to a loopback
// printer: the printer counts the printer-font counter itself, from the value and mask the
// page stored.
#include <gtest/gtest.h>

#include <QPushButton>

#include <regex>

#include "designer/fieldpages/tests/ShownSheet.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/datadialogs/tests/ZplTestLabel.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/text/TextPages.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/label/model/FieldEditors.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/TestPaths.h"
#include "testsupport/zpl/ZplFormats.h"

namespace {

TEST(TextPagePrint, ACounterSetUpOnThePagePrintsItsValuesInTurn) {
  dialogtest::Designer d;
  testsupport::LoopbackCapture printer;
  dialogtest::ZplTestLabel zpl(printer.Port());
  ASSERT_TRUE(zpl.loaded);

  CFldAutonumText* field = zpl.PrinterFontText<CFldAutonumText>(u"Serial", u"AB0001");

  designer::RegisterTextPages(*d.host);
  designer::RegisterFieldEditors(*d.host, nullptr, [](designer::CPrpFldGeneralSheet& sheet) {
    return fieldtest::RunShownSheet(sheet, [](designer::CPrpFldGeneralSheet& s) { s.OkButton()->click(); });
  });
  EditFieldProperties(*field, 0);
  designer::UnregisterFieldEditors();
  designer::SetTypePages(kFieldText, {});
  designer::SetTypePages(kFieldAutonumText, {});
  const char16_t digit = d.host->FormatCharacters()[4];
  EXPECT_EQ(fixedtext::View(field->Text().format), u"AB" + std::u16string(4, digit));

  zpl.Print(3);
  const std::vector<std::string> formats = testsupport::ZplFormats(printer.WaitFor(1 << 20, 5000));
  ASSERT_EQ(formats.size(), 1u);
  // the printer's serial command: AB0001, then one up for every label, three labels
  // (AB0001, AB0002, AB0003), leading zeros kept
  EXPECT_TRUE(std::regex_search(formats[0], std::regex(R"(\^SNAB0001,1,Y)"))) << formats[0];
  EXPECT_NE(formats[0].find("^PQ3,"), std::string::npos) << formats[0];
}

}  // namespace
