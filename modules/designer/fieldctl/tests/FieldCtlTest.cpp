// The field edit control as the designer and the prompt use it: the module loaded from the
// program folder, the class made through its registration, keys typed with QTest.
#include <gtest/gtest.h>

#include <QImage>
#include <QInputMethodEvent>
#include <QTest>

#include "modules/designer/fieldctl/FieldCtl.h"
#include "platform/event/Beep.h"
#include "platform/module/Module.h"
#include "testsupport/TestPaths.h"
#include "ui/tests/UiTestApp.h"

namespace fieldctltest {

using fieldctl::kDefaultFormatChars;
using fieldctl::LabFieldControl;

// The real module, loaded as the designer loads it, registered for one instance value.
struct Module {
  Module() {
    uitest::EnsureApp();
    module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / plat::ModuleFileName("FieldCtl.dll"));
    if (!module) return;
    reg = module->Get<int (*)(void*)>("LabField_Register");
    unreg = module->Get<int (*)(void*)>("LabField_Unregister");
  }
  std::unique_ptr<plat::Module> module;
  int (*reg)(void*) = nullptr;
  int (*unreg)(void*) = nullptr;
};

Module& Loaded() {
  static Module m;
  return m;
}

int g_beeps = 0;

// One control of the registered class, shown and focused, counting beeps and changes.
struct Control {
  explicit Control(int width = 300) {
    Module& m = Loaded();
    static int instance;
    if (m.reg) m.reg(&instance);  // 0 when registered before: the class stays
    w.reset(fieldctl::CreateLabField(nullptr));
    if (!w) return;
    w->resize(width, 24);
    w->setNotify([this](int code) { codes.push_back(code); });
    w->show();
    w->activateWindow();
    w->setFocus();
    plat::SetBeepSound([](UINT) { ++g_beeps; });
    g_beeps = 0;
  }
  ~Control() { plat::SetBeepSound({}); }
  std::u16string Text() const { return w->text(); }
  void Type(const char* keys) {
    for (const char* k = keys; *k; ++k) QTest::keyClick(w.get(), *k);
  }
  std::unique_ptr<LabFieldControl> w;
  std::vector<int> codes;
};

TEST(FieldCtlModule, LoadedByTheDesignersNameRegistersOncePerInstance) {
  Module& m = Loaded();
  ASSERT_TRUE(m.module) << "FieldCtl.so not in the program folder";
  ASSERT_TRUE(m.reg && m.unreg);
  int a, b;
  EXPECT_EQ(m.reg(&a), 1);
  EXPECT_EQ(m.reg(&a), 0);
  EXPECT_EQ(m.reg(&b), 1);
  EXPECT_EQ(m.unreg(&b), 1);
  EXPECT_EQ(m.unreg(&b), 0);
  std::unique_ptr<LabFieldControl> w(fieldctl::CreateLabField(nullptr));
  EXPECT_NE(w, nullptr);
  EXPECT_EQ(m.unreg(&a), 1);
  // Created while no one has the class registered: nothing.
  // (The other tests register again through Control.)
  EXPECT_EQ(m.unreg(&a), 0);
}

TEST(FieldCtl, DigitMaskTypesOverTheHyphenAndBeepsAtALetter) {
  Control c;
  ASSERT_TRUE(c.w);
  c.w->setMask(u"^^-^^", kDefaultFormatChars);
  EXPECT_EQ(c.Text(), u"00-00");
  struct Step {
    char key;
    const char16_t* text;
    int caret;
    int beeps;
  };
  const Step steps[] = {{'1', u"10-00", 1, 0}, {'2', u"12-00", 3, 0}, {'x', u"12-00", 3, 1},
                        {'3', u"12-30", 4, 1}, {'4', u"12-34", 4, 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    QTest::keyClick(c.w.get(), s.key);
    EXPECT_EQ(c.Text(), s.text);
    EXPECT_EQ(c.w->caretIndex(), s.caret);
    EXPECT_EQ(g_beeps, s.beeps);
  }
  EXPECT_TRUE(c.w->isModified());
  EXPECT_NE(std::count(c.codes.begin(), c.codes.end(), int(fieldctl::kChange)), 0);
}

TEST(FieldCtl, DateGroupRefusesANonDayAtItsSixthDigit) {
  struct Case {
    const char* keys;
    const char16_t* text;
    int beeps;
  };
  // day 00 leaves the day open, as the GS1 composer accepts it
  const Case cases[] = {{"990229", u"990221", 1}, {"000229", u"000229", 0}, {"991231", u"991231", 0},
                        {"001302", u"001301", 1}, {"240200", u"240200", 0}, {"240229", u"240229", 0},
                        {"230229", u"230221", 1}, {"241232", u"241231", 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    Control c;
    c.w->setMask(u"\u00A4\u00A4\u00A4\u00A4\u00A4\u00A4", kDefaultFormatChars);
    EXPECT_EQ(c.Text(), u"111111");
    c.Type(k.keys);
    EXPECT_EQ(c.Text(), k.text);
    EXPECT_EQ(g_beeps, k.beeps);
  }
}

TEST(FieldCtl, TypingInsideOverwritesAndOnlyTheEndGrows) {
  Control c;
  c.w->setText(u"abcd");
  QTest::keyClick(c.w.get(), Qt::Key_Home);
  c.Type("XY");
  EXPECT_EQ(c.Text(), u"XYcd");
  QTest::keyClick(c.w.get(), Qt::Key_End);
  c.Type("Z");
  EXPECT_EQ(c.Text(), u"XYcdZ");
  QTest::keyClick(c.w.get(), Qt::Key_Left);
  QTest::keyClick(c.w.get(), Qt::Key_Backspace);
  EXPECT_EQ(c.Text(), u"XYcZ");
  EXPECT_EQ(c.w->caretIndex(), 3);
}

// The pixels of the control's cell of the first character.
struct Cell {
  int blue = 0, white = 0;
};
Cell FirstCell(QWidget* w) {
  const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  Cell cell;
  const int width = QFontMetrics(w->font()).horizontalAdvance(QChar(u'S'));
  for (int y = 2; y < 2 + QFontMetrics(w->font()).height(); ++y)
    for (int x = 4; x < 4 + width; ++x) {
      const QRgb p = img.pixel(x, y);
      if (p == qRgb(0, 0, 255)) ++cell.blue;
      if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) ++cell.white;
    }
  return cell;
}

TEST(FieldCtl, CommandKeysInsertCodesDrawnWhiteOnBlue) {
  Control c;
  QTest::keyClick(c.w.get(), Qt::Key_F5);
  EXPECT_EQ(c.Text(), u"");
  EXPECT_EQ(g_beeps, 1);
  c.w->setCommandKeys(true);
  QTest::keyClick(c.w.get(), Qt::Key_F5);
  QTest::keyClick(c.w.get(), Qt::Key_F10);
  EXPECT_EQ(c.Text(), std::u16string({char16_t(175), char16_t(186)}));
  const Cell cell = FirstCell(c.w.get());
  EXPECT_GT(cell.blue, 0);
  EXPECT_GT(cell.white, 0);  // the white "S" on the blue cell
  // Under a mask only positions that take any character take a code.
  Control m;
  m.w->setCommandKeys(true);
  m.w->setMask(u"^_", kDefaultFormatChars);
  QTest::keyClick(m.w.get(), Qt::Key_F1);
  EXPECT_EQ(g_beeps, 1);
  QTest::keyClick(m.w.get(), Qt::Key_Right);
  QTest::keyClick(m.w.get(), Qt::Key_F1);
  EXPECT_EQ(m.Text(), std::u16string({u'0', char16_t(170)}));
}

TEST(FieldCtl, ShorterTextOnAMaskFillsPlaceholdersUnlessItEndsOnAlphanumeric) {
  struct Case {
    const char16_t* mask;
    const char16_t* text;
    const char16_t* shown;
  };
  const Case cases[] = {
      {u"^^-^^", u"1", u"10-00"},
      {u"^^-^^", u"12-34", u"12-34"},
      {u"^^\\\\", u"12", u"12"},  // ends on an alphanumeric position
      {u"^^''", u"12", u"12"},    // ends on a GS1 position
      {u"^^|x", u"12", u"12 x"},
      {u"^^^", u"1a3", u"103"},   // a refused character becomes the placeholder
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.mask, k.mask + std::char_traits<char16_t>::length(k.mask)));
    Control c;
    c.w->setMask(k.mask, kDefaultFormatChars);
    c.w->setText(k.text);
    EXPECT_EQ(c.Text(), k.shown);
  }
}

TEST(FieldCtl, LimitZeroLeavesOnlyTheWidthLimit) {
  Control c(120);
  c.w->setTextLimit(3);
  c.Type("abcde");
  EXPECT_EQ(c.Text(), u"abc");
  EXPECT_EQ(g_beeps, 2);
  Control wide(120);
  wide.w->setTextLimit(0);
  for (int i = 0; i < 60; ++i) QTest::keyClick(wide.w.get(), 'm');
  const int n = int(wide.Text().size());
  EXPECT_GT(n, 3);
  EXPECT_LT(n, 60);
  const int mWidth = QFontMetrics(wide.w->font()).horizontalAdvance(QChar(u'm'));
  EXPECT_LT(n * mWidth + 4, 120);
  EXPECT_EQ(g_beeps, 60 - n);
}

TEST(FieldCtl, ReadingIntoABufferOfSizeZeroWritesNothing) {
  Control c;
  c.w->setText(u"hello");
  char16_t buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  EXPECT_EQ(c.w->getText(buffer, 0), 0);
  EXPECT_EQ(buffer[0], u'x');
  EXPECT_EQ(c.w->getText(buffer, 1), 0);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(c.w->getText(buffer, 4), 3);
  EXPECT_EQ(std::u16string(buffer), u"hel");
}

TEST(FieldCtl, ComposedCharacterFromTheInputMethodIsTypedOnce) {
  Control c;
  QInputMethodEvent dead(QStringLiteral("\u00B4"), {});
  QCoreApplication::sendEvent(c.w.get(), &dead);
  EXPECT_EQ(c.Text(), u"");
  QInputMethodEvent composed;
  composed.setCommitString(QStringLiteral("\u00E9"));
  QCoreApplication::sendEvent(c.w.get(), &composed);
  EXPECT_EQ(c.Text(), u"\u00E9");
  // Under an upper-case mask the composed letter is converted like a typed one.
  Control m;
  m.w->setMask(u"||", kDefaultFormatChars);
  QCoreApplication::sendEvent(m.w.get(), &composed);
  EXPECT_EQ(m.Text(), u"\u00C9 ");
}

TEST(FieldCtl, ControlCharacterNeitherShownNorKeptLeavesTheText) {
  Control c;
  c.Type("ab");
  QTest::keyClick(c.w.get(), Qt::Key_B, Qt::ControlModifier);
  c.w->grab();
  EXPECT_EQ(c.Text(), u"ab");
  EXPECT_EQ(c.w->caretIndex(), 2);
  Control kept;
  kept.w->setKeepControlChars(true);
  kept.Type("ab");
  QTest::keyClick(kept.w.get(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(kept.Text(), std::u16string({u'a', u'b', char16_t(2)}));
}

TEST(FieldCtl, MaskKeysMoveByGroups) {
  Control c;
  c.w->setMask(u"^^-^^x|", kDefaultFormatChars);
  struct Step {
    Qt::Key key;
    int caret;
    int beeps;
  };
  const Step steps[] = {{Qt::Key_Right, 1, 0}, {Qt::Key_Right, 3, 0}, {Qt::Key_End, 4, 0}, {Qt::Key_Right, 6, 0},
                        {Qt::Key_Right, 6, 1}, {Qt::Key_Left, 4, 1},  {Qt::Key_Home, 3, 1}, {Qt::Key_Left, 1, 1},
                        {Qt::Key_Backspace, 1, 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(int(s.key));
    QTest::keyClick(c.w.get(), s.key);
    EXPECT_EQ(c.w->caretIndex(), s.caret);
    EXPECT_EQ(g_beeps, s.beeps);
  }
  EXPECT_EQ(c.Text(), u"00-00x ");
}

TEST(FieldCtl, ClickPlacesTheCaretAndMaskModeKeepsItOnTheLastPosition) {
  Control c;
  c.w->setText(u"abcdef");
  const QFontMetrics fm(c.w->font());
  const int x = 4 + fm.horizontalAdvance(QStringLiteral("abc")) + 1;
  QTest::mouseClick(c.w.get(), Qt::LeftButton, {}, QPoint(x, 10));
  EXPECT_EQ(c.w->caretIndex(), 3);
  QTest::mouseClick(c.w.get(), Qt::LeftButton, {}, QPoint(250, 10));
  EXPECT_EQ(c.w->caretIndex(), 6);
  c.w->setMask(u"^^^", kDefaultFormatChars);
  QTest::mouseClick(c.w.get(), Qt::LeftButton, {}, QPoint(250, 10));
  EXPECT_EQ(c.w->caretIndex(), 2);
}

}  // namespace fieldctltest
