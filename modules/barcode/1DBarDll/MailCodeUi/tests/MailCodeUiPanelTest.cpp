// The module's input panel on the offscreen platform: typed parts make the data its owner
// hears of, the data given shows in the parts, and the picture it draws has libzint's bars.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "modules/barcode/1DBarDll/MailCodeUi/MailCodeUi.h"
#include "modules/barcode/1DBarDll/MailCodeUi/PanelCalls.h"
#include "testsupport/zint/ZintReference.h"

namespace {

// The panel's classes are linked in: the session shows them directly.
void EnsureApp() {
  mailcodeui::SetPanelCalls(mailcodeui::WidgetPanelCalls());
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char arg0[] = "mailcodeui_tests";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);
}

struct Heard {
  std::vector<std::string> texts;
  static void Take(void* context, const char* data) { static_cast<Heard*>(context)->texts.push_back(data); }
};

QString Edit(QWidget& frame, const char* name) {
  auto* e = frame.findChild<QLineEdit*>(name);
  return e ? e->text() : QStringLiteral("<none>");
}

// The letters of the drawn symbol, read where each bar's top and bottom thirds are.
std::string DrawnBars(QWidget* preview) {
  const QImage image = preview->grab().toImage();
  const int unit = image.height() / 3, step = std::max(2, image.width() / 65);
  std::string out;
  for (int i = 0; i < 65; ++i) {
    const bool up = qGray(image.pixel(i * step, unit / 2)) < 128;
    const bool down = qGray(image.pixel(i * step, 2 * unit + unit / 2)) < 128;
    out += up ? (down ? 'F' : 'A') : (down ? 'D' : 'T');
  }
  return out;
}

}  // namespace

TEST(MailCodeUiPanel, TypedPartsMakeTheDataAndTheSymbol) {
  EnsureApp();
  ImbUiSession* s = IMB_OpenSession(nullptr);
  ASSERT_NE(s, nullptr);
  QWidget frame;
  frame.resize(400, 300);
  Heard heard;
  ASSERT_EQ(IMB_Activate(s, &frame, "", &Heard::Take, &heard), 1);
  frame.show();
  struct Part {
    const char* edit;
    const char* typed;
  } parts[] = {{"ImbBarcodeId", "01"}, {"ImbServiceType", "234"}, {"ImbMailerId", "567094"},
               {"ImbSerial", "987654321"}, {"ImbRouting", "01234567891"}};
  for (const Part& p : parts) QTest::keyClicks(frame.findChild<QLineEdit*>(p.edit), p.typed);
  ASSERT_FALSE(heard.texts.empty());
  EXPECT_EQ(heard.texts.back(), "0123456709498765432101234567891");
  char out[64] = {};
  EXPECT_EQ(IMB_GetImbData(s, out, 64), 31);
  EXPECT_STREQ(out, "0123456709498765432101234567891");
  auto* status = frame.findChild<QLabel*>("ImbStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->text().isEmpty()) << status->text().toStdString();
  auto* preview = frame.findChild<QWidget*>("ImbPreview");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(DrawnBars(preview), testsupport::ImbBarLetters("01234567094987654321", "01234567891"));

  // a routing code of four digits makes no symbol: a word says why, no bars are drawn
  QTest::keyClick(frame.findChild<QLineEdit*>("ImbRouting"), Qt::Key_Backspace);
  for (int i = 0; i < 6; ++i) QTest::keyClick(frame.findChild<QLineEdit*>("ImbRouting"), Qt::Key_Backspace);
  EXPECT_EQ(heard.texts.back(), "012345670949876543210123");
  EXPECT_FALSE(status->text().isEmpty());
  EXPECT_EQ(DrawnBars(preview), std::string(65, 'T')) << "a blank picture";
  EXPECT_EQ(IMB_Deactivate(s), 1);
  EXPECT_EQ(frame.findChild<QWidget*>("ImbPanel"), nullptr);
  EXPECT_EQ(IMB_CloseSession(s), 1);
}

TEST(MailCodeUiPanel, DataGivenShowsInItsPartsWithoutCallingBack) {
  EnsureApp();
  ImbUiSession* s = IMB_OpenSession(nullptr);
  ASSERT_NE(s, nullptr);
  struct Case {
    const char* data;
    const char* barcodeId;
    const char* service;
    const char* mailer;
    const char* serial;
    const char* routing;
  } cases[] = {
      {"01234567094987654321", "01", "234", "567094", "987654321", ""},
      // a mailer id beginning with 9 has nine digits, the serial number six
      {"00234900000012345650", "00", "234", "900000012", "345650", ""},
      {"5337977723499454492851135759461", "53", "379", "777234", "994544928", "51135759461"},
  };
  QWidget frame;
  Heard heard;
  ASSERT_EQ(IMB_Activate(s, &frame, cases[0].data, &Heard::Take, &heard), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(IMB_UpdateData(s, c.data), 1);
    EXPECT_EQ(Edit(frame, "ImbBarcodeId"), c.barcodeId);
    EXPECT_EQ(Edit(frame, "ImbServiceType"), c.service);
    EXPECT_EQ(Edit(frame, "ImbMailerId"), c.mailer);
    EXPECT_EQ(Edit(frame, "ImbSerial"), c.serial);
    EXPECT_EQ(Edit(frame, "ImbRouting"), c.routing);
  }
  EXPECT_TRUE(heard.texts.empty());
  // activated again: one panel, filled anew
  ASSERT_EQ(IMB_Activate(s, &frame, cases[0].data, &Heard::Take, &heard), 1);
  EXPECT_EQ(frame.findChildren<QWidget*>("ImbPanel").size(), 1);
  EXPECT_EQ(Edit(frame, "ImbSerial"), "987654321");
  EXPECT_EQ(IMB_CloseSession(s), 1);
  EXPECT_EQ(frame.findChild<QWidget*>("ImbPanel"), nullptr) << "the panel ends with its session";
}
