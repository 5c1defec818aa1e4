// The Codablock page with the designer's own HIBC composer: the structure typed into the
// composer's pages comes back into the page's content, one line per part, and the symbol
// the field draws is the one of the composed data string.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "designer/datadialogs/BarcodeDialogSet.h"
#include "designer/fieldpages/twod/maxicodablock/MaxiCodablockPages.h"
#include "designer/fieldpages/tests/NextDialog.h"
#include "designer/fieldpages/twod/maxicodablock/tests/MaxiCodablockFixture.h"
#include "engine/label/barcode/HibcText.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "testsupport/barcode/DcImage.h"

namespace codablockhibctest {

using namespace mctest;

constexpr int kComposer = 4080, kContent = 1461, kEanUcc = 4082, kHibc = 4079, kIgnore = 4078;

using fieldpagestest::AnswerNextDialog;

testsupport::GreyImage Symbol(CFldCodablock& f) {
  plat::gdi::OwnedBitmap picture(f.CodaBlockToBitmap(RECT{0, 0, 600, 300}, 1));
  EXPECT_TRUE(picture);
  return picture ? testsupport::GreyOf(picture) : testsupport::GreyImage(1, 1);
}

TEST(CodablockHibc, TheRealComposerFillsTheContentWithItsTwoRows) {
  Fixture f;
  const designer::BarcodeDialogs dialogs = designer::MakeBarcodeDialogs(*f.d.host);
  CFldCodablock* block = f.Codablock(u"");
  block->Codablock().flags |= kCbHibcData;
  int shown = 0;
  QString composedRows;
  f.Edit(*block, designer::CodablockPages(*f.d.host, dialogs), [&](CPrpFldGeneralSheet& s) {
    ASSERT_TRUE(C<QCheckBox>(s, kHibc)->isChecked());
    EXPECT_TRUE(C<QCheckBox>(s, kIgnore)->isChecked());
    if (!C<QCheckBox>(s, kEanUcc)->isChecked()) C<QCheckBox>(s, kEanUcc)->click();
    AnswerNextDialog(
        [](QDialog& d) {
          // an SCC-14 primary with the AI 240 part, its format kept
          static_cast<QAbstractButton*>(ui::Control(&d, 1619))->click();
          QTest::keyClicks(ui::Control<QLineEdit>(&d, 16661), "1");
          QTest::keyClicks(ui::Control<QLineEdit>(&d, 16663), "234567890123");
          QTest::keyClicks(ui::Control<QLineEdit>(&d, 16670), "PCN9");
          static_cast<QAbstractButton*>(ui::Control(&d, 1627))->click();
        },
        &shown);
    C<QPushButton>(s, kComposer)->click();
    composedRows = C<QPlainTextEdit>(s, kContent)->toPlainText();
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  ASSERT_EQ(shown, 1);
  // the primary with its check digit on the first line, the AI 240 part on the second
  const QStringList rows = composedRows.split(u'\n');
  ASSERT_EQ(rows.size(), 2) << composedRows.toStdString();
  EXPECT_TRUE(rows[0].startsWith("011234567890123"));
  EXPECT_EQ(rows[0].size(), 16);
  EXPECT_EQ(rows[1], "240PCN9");
  const std::u16string data = (rows[0] + rows[1]).toStdU16String();
  EXPECT_EQ(block->Content(), rows[0].toStdU16String() + u"\r\n" + rows[1].toStdU16String());
  EXPECT_EQ(hibc::GetText(block->HibcRecord().ean.lot), u"PCN9");
  EXPECT_EQ(block->HibcRecord().ean.variableMask & 0x40, 0x40);

  // the line break is no part of the symbol: it is the one of the data string
  CFldCodablock plain(f.labels.label.get());
  plain.Codablock() = block->Codablock();
  plain.SetContent(data);
  const testsupport::GreyImage withRows = Symbol(*block), withoutRows = Symbol(plain);
  EXPECT_EQ(withRows.pixels, withoutRows.pixels);
  block->Codablock().ignoreLineBreaks = 0;
  EXPECT_NE(Symbol(*block).pixels, withoutRows.pixels) << "a line break kept is encoded";
}

}  // namespace codablockhibctest
