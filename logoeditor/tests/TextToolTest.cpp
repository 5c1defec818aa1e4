// The text tool through the running editor: boxes dragged with the mouse, text typed with
// keys, at 100 % into the shown control and zoomed into the hidden one. The pixels the text
// leaves in the logo are judged by Pillow drawing the same text with the same face, and by
// tesseract reading it back.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QStatusBar>
#include <QTextBlock>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <string>
#include <utility>

#include "logoeditor/EditorTexts.h"
#include "logoeditor/LogoImage.h"
#include "logoeditor/TextEditControl.h"
#include "logoeditor/tests/LogoTestHost.h"
#include "logoeditor/tests/RunScript.h"
#include "testsupport/FontFaces.h"

namespace {

using logo::COLORREF;
using logo::LogoFrame;
using logo::TextTool;

constexpr COLORREF Rgb(int r, int g, int b) { return COLORREF(r | g << 8 | b << 16); }

struct ListText : logo::TextList {
  explicit ListText(std::string t) : text(std::move(t)) {}
  std::string CurrentText() const override { return text; }
  std::string text;
};

struct TextRun {
  int w = 200, h = 100;
  bool bw = false;
  int percent = 100;
  const char* face = "DejaVu Sans";
  const char* size = "18";  // 24 points at 96 dots per inch: 32 pixels
  COLORREF colour = logo::kBlack, back = logo::kWhite;
};

// A run with the text tool chosen and the text bar's lists showing `r`'s face and size; the
// run is left without saving, or with Save and Return when `handBack` (the logo handed back
// is returned then).
HBITMAP OnText(const TextRun& r, const std::function<void(LogoFrame&, TextTool&)>& body, bool handBack = false) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  int size[2] = {r.w, r.h};
  return logotest::RunEditor({.logoSize = size, .blackWhite = r.bw}, [&](LogoFrame& f) {
    ListText face(r.face), sizeList(r.size);
    logo::EditorState& st = f.State();
    st.drawing.textFontList = &face;
    st.drawing.textSizeList = &sizeList;
    st.SetCurrentTextColor(r.colour);
    st.SetCurrentTextBack(r.back);
    st.SetZoomPercent(r.percent);
    st.SetCurrentTool(logo::kToolText);
    f.resize(1000, 800);
    QApplication::processEvents();
    body(f, f.Tools().Text());
    st.drawing.textFontList = st.drawing.textSizeList = nullptr;
    if (handBack) {
      f.Action(logo::kCmdFileSaveAndReturn)->trigger();
      return;
    }
    logotest::AnswerQuestion(QMessageBox::No);
    f.Action(logo::kCmdFileExit)->trigger();
  });
}

void Drag(LogoFrame& f, QPoint from, QPoint to) {
  QWidget* port = f.View().viewport();
  QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(port, to);
  QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
}

void Click(LogoFrame& f, QPoint at) { Drag(f, at, at); }

// Keys as the user types them: into the shown control at 100 %, to the view when zoomed.
QWidget* KeyTarget(LogoFrame& f, TextTool& t) {
  return t.EditShown() ? static_cast<QWidget*>(&t.Edit()) : static_cast<QWidget*>(&f.View());
}
void Type(LogoFrame& f, TextTool& t, const QString& text) {
  for (const QChar c : text) QTest::keyClick(KeyTarget(f, t), c.toLatin1());
}
void Press(LogoFrame& f, TextTool& t, Qt::Key key, int times = 1) {
  for (int i = 0; i < times; ++i) QTest::keyClick(KeyTarget(f, t), key);
}

// The committed logo, W0 x H, as black (0) and white (1) or its colours.
QImage Committed(const logo::LogoImage& m) {
  QImage img(m.LogoWidth(), m.Height(), QImage::Format_RGB32);
  for (int y = 0; y < m.Height(); ++y)
    for (int x = 0; x < m.LogoWidth(); ++x) {
      if (m.BlackWhite()) {
        img.setPixel(x, y, logo::LogoImage::BlackAt(m.Image(), m.Width(), m.Height(), x, y) ? 0xFF000000 : 0xFFFFFFFF);
      } else {
        const std::uint32_t c = logo::LogoImage::ColourAt(m.Image(), m.Width(), m.Height(), x, y);
        img.setPixel(x, y, 0xFF000000 | c);
      }
    }
  return img;
}

// Dark pixels (grey below 128) of a picture, as a set.
logotest::Pixels Dark(const QImage& img) {
  logotest::Pixels p;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) p.insert({x, y});
  return p;
}

// The set moved so that its leftmost and topmost pixels lie on 0.
logotest::Pixels AtOrigin(const logotest::Pixels& p) {
  int minX = 1 << 30, minY = 1 << 30;
  for (const auto& [x, y] : p) minX = std::min(minX, x), minY = std::min(minY, y);
  logotest::Pixels out;
  for (const auto& [x, y] : p) out.insert({x - minX, y - minY});
  return out;
}

// `text` drawn by Pillow without antialiasing in the face's file at `pixels` pixels.
logotest::Pixels PillowText(const char* family, const std::string& text, int pixels) {
  const std::string file =
      testsupport::RunCommand(std::string("fc-match --format=%{file} ") + testsupport::ShellQuote(family));
  const std::string py =
      "import sys\nfrom PIL import Image, ImageDraw, ImageFont\n"
      "font = ImageFont.truetype(sys.argv[1], int(sys.argv[2]))\n"
      "img = Image.new('L', (400, 120), 255)\nd = ImageDraw.Draw(img)\nd.fontmode = '1'\n"
      "d.text((10, 10), sys.argv[3], font=font, fill=0)\n"
      "sys.stdout.write(''.join('1' if v < 128 else '0' for v in img.getdata()))\n";
  const std::string bits = testsupport::RunCommand("/usr/bin/python3 -c " + testsupport::ShellQuote(py) + " " +
                                                   testsupport::ShellQuote(file) + " " + std::to_string(pixels) + " " +
                                                   testsupport::ShellQuote(text));
  logotest::Pixels p;
  for (std::size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') p.insert({int(i % 400), int(i / 400)});
  return p;
}

// The share of pixels of either set with no pixel of the other within one pixel, of both
// together: the glyphs' places may differ by the rounding of their advances.
double Mismatch(const logotest::Pixels& a, const logotest::Pixels& b) {
  const logotest::Pixels both = logotest::Join(a, b);
  auto near = [](const logotest::Pixels& in, std::pair<int, int> p) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (in.count({p.first + dx, p.second + dy})) return true;
    return false;
  };
  std::size_t apart = 0;
  for (const auto& p : a) apart += !near(b, p);
  for (const auto& p : b) apart += !near(a, p);
  return both.empty() ? 1.0 : double(apart) / double(both.size());
}

std::string Tesseract(const QImage& img, testsupport::TempFolder& dir) {
  const auto png = dir / "text.png";
  // read larger: tesseract is sure of print a few times the size of this logo's
  img.scaled(img.width() * 3, img.height() * 3).save(QString::fromStdString(png.string()));
  std::string out =
      testsupport::RunCommand("tesseract " + testsupport::ShellQuote(png.string()) + " - --psm 7 2>/dev/null");
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '\f')) out.pop_back();
  return out;
}

TEST(LogoTextFormat, TheTextBarsFormatReachesTheControl) {
  struct Case {
    const char* name;
    bool bw;
    const char* size;
    COLORREF colour, back;
    int points;
    COLORREF wantColour, wantBack;
    bool transparent;
  } cases[] = {
      {"12 at 96 dots per inch", false, "12", Rgb(200, 0, 0), logo::kWhite, 16, Rgb(200, 0, 0), logo::kWhite, false},
      {"grey of a red in black and white", true, "12", Rgb(200, 0, 0), logo::kWhite, 16, Rgb(66, 66, 66), logo::kWhite,
       false},
      {"transparent background", false, "9 pt", logo::kBlack, logotest::kNoColour, 12, logo::kBlack,
       logotest::kNoColour, true},
      {"transparent in black and white loses its mark", true, "9", logo::kBlack, logotest::kNoColour, 12, logo::kBlack,
       logo::kBlack, true},
      {"no digits", false, "pt", logo::kBlack, logo::kWhite, 0, logo::kBlack, logo::kWhite, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextRun run;
    run.bw = c.bw;
    run.size = c.size;
    run.colour = c.colour;
    run.back = c.back;
    OnText(run, [&](LogoFrame& f, TextTool& t) {
      ASSERT_EQ(f.View().logicalDpiY(), 96);
      t.ApplyTextFormat(true);
      EXPECT_EQ(t.FontSize(), c.points);
      if (c.points > 0) {
        EXPECT_EQ(t.Edit().GetFontSize(), c.points);
      }
      EXPECT_EQ(t.FontName(), "DejaVu Sans");
      EXPECT_EQ(t.TextColor(), c.wantColour);
      EXPECT_EQ(t.TextBack(), c.wantBack);
      EXPECT_EQ(t.TransparentText(), c.transparent);
      const QColor shown = t.Edit().currentCharFormat().foreground().color();
      EXPECT_EQ(shown, QColor(int(c.wantColour & 0xFF), int(c.wantColour >> 8 & 0xFF), int(c.wantColour >> 16 & 0xFF)));
    });
  }
}

TEST(LogoTextFormat, StylesFollowTheSwitchesAndLeaveAMixedSelection) {
  OnText({}, [&](LogoFrame& f, TextTool& t) {
    logo::TextEditControl& e = t.Edit();
    e.setPlainText("abcd");
    // "ab" bold, then all four selected
    QTextCursor c(e.document());
    c.setPosition(2, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    e.SetBold();
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    ASSERT_EQ(e.IsBold(), -1);
    for (bool on : {false, true}) {
      f.textStyles.bold = on;
      t.ApplyFontStyles();
      EXPECT_EQ(e.IsBold(), -1) << on;
    }
    f.textStyles.italic = true;
    t.ApplyFontStyles();
    EXPECT_EQ(e.IsItalic(), 1);
    f.textStyles.italic = false;
    t.ApplyFontStyles();
    EXPECT_EQ(e.IsItalic(), 0);
  });
}

TEST(LogoTextBox, TheBoxIsSizedToWholeLines) {
  struct Case {
    const char* name;
    int percent;
    QPoint from, to;
    bool opens, beeps;
  } cases[] = {
      {"narrower than gM", 100, {20, 20}, {22, 80}, true, false},
      {"narrower than gM at 300 %", 300, {60, 60}, {63, 240}, true, false},
      {"near the right edge", 100, {195, 10}, {196, 80}, true, false},
      {"lower than a line", 100, {20, 20}, {120, 30}, false, true},
      {"lower than a line at 300 %", 300, {60, 60}, {360, 90}, false, true},
      {"a click", 100, {20, 20}, {20, 20}, false, false},
      {"four pixels high", 100, {20, 20}, {120, 24}, false, false},
      {"four pixels wide", 100, {20, 20}, {24, 80}, true, false},
      {"tall", 100, {10, 5}, {150, 97}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextRun run;
    run.percent = c.percent;
    OnText(run, [&](LogoFrame& f, TextTool& t) {
      int beeps = 0;
      t.beep = [&] { ++beeps; };
      const logo::LogoImage& m = f.View().Model();
      const std::vector<std::uint8_t> before = m.Image();
      Drag(f, c.from, c.to);
      const int zf = f.View().GetZoomFactor();
      EXPECT_EQ(beeps, c.beeps ? 1 : 0);
      EXPECT_EQ(t.BoxOpen(), c.opens);
      EXPECT_EQ(m.Image(), before);
      if (!c.opens) return;
      const QRect box = t.BoxStart();
      // one line of the control's text, measured apart from the tool
      QTextDocument probe;
      probe.setDocumentMargin(0);
      QFont face("DejaVu Sans");
      face.setPointSize(24);
      probe.setDefaultFont(face);
      probe.setPlainText("g\nM");
      const int line = int(std::ceil(probe.documentLayout()->blockBoundingRect(probe.lastBlock()).top()));
      const int gm = QFontMetrics(face).horizontalAdvance("gM");
      EXPECT_EQ((box.bottom() - box.top()) % (line * zf), 0) << box.bottom() - box.top();
      EXPECT_LE(box.bottom(), (m.Height() - 2) * zf);
      EXPECT_GE(box.right() - box.left(), gm * zf);
      EXPECT_LE(box.right(), (m.Width() - 1) * zf);
      if (c.to.x() - c.from.x() < gm * zf) {
        EXPECT_EQ(box.right() - box.left(), (gm + 1) * zf);
      }
      // the control holds one pixel per image pixel of the box
      EXPECT_EQ(t.Edit().width(), (box.right() - box.left()) / zf);
      EXPECT_EQ(t.Edit().isVisible(), zf == 1);
    });
  }
}

TEST(LogoTextBox, ANewBoxStartsOffTheFirstRowAndColumn) {
  struct Case {
    const char* name;
    int percent;
    bool afterCommit;
    QPoint press, start;
  } cases[] = {
      {"first column at 100 %", 100, false, {0, 1}, {1, 1}},
      {"first row at 100 %", 100, false, {7, 0}, {7, 1}},
      {"corner at 300 %", 300, false, {1, 2}, {3, 3}},
      {"first column", 300, false, {2, 40}, {3, 39}},
      {"after a commit at 300 %", 300, true, {0, 280}, {3, 279}},
      {"after a commit at 100 %", 100, true, {0, 95}, {0, 95}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextRun run;
    run.percent = c.percent;
    OnText(run, [&](LogoFrame& f, TextTool& t) {
      const int zf = c.percent / 100;
      if (c.afterCommit) {
        Drag(f, QPoint(10, 10) * zf, QPoint(150, 60) * zf);
        Type(f, t, "AB");
      }
      QWidget* port = f.View().viewport();
      QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, c.press);
      EXPECT_EQ(f.View().Drag().dragStart, c.start);
      QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, c.press);
    });
  }
}

TEST(LogoTextBox, APressNearTheBoxKeepsItAndOneFartherCommits) {
  OnText({}, [&](LogoFrame& f, TextTool& t) {
    const logo::LogoImage& m = f.View().Model();
    Drag(f, {10, 10}, {110, 50});
    ASSERT_TRUE(t.BoxOpen());
    Type(f, t, "AB");
    const std::vector<std::uint8_t> before = m.Image();
    const QRect box = t.BoxStart();
    for (QPoint near :
         {QPoint(box.right() + 4, box.top() + 3), QPoint(box.left() + 5, box.bottom() + 4), QPoint(box.center())}) {
      Click(f, near);
      EXPECT_TRUE(t.BoxOpen());
      EXPECT_EQ(t.Edit().toPlainText(), "AB");
      EXPECT_EQ(m.Image(), before);
    }
    // farther: the text goes into the logo and a new box starts at the press
    QWidget* port = f.View().viewport();
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, {box.right() + 40, box.top() + 3});
    EXPECT_FALSE(t.BoxOpen());
    EXPECT_TRUE(f.View().Drag().buttonDown);
    EXPECT_EQ(f.View().Drag().dragStart, QPoint(box.right() + 40, box.top() + 3));
    EXPECT_NE(m.Image(), before);
    EXPECT_FALSE(Dark(Committed(m)).empty());
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, {box.right() + 40, box.top() + 3});
  });
}

TEST(LogoTextBox, EscapeLeavesTheBoxAndTheLogo) {
  for (int percent : {100, 300}) {
    SCOPED_TRACE(percent);
    TextRun run;
    run.percent = percent;
    OnText(run, [&](LogoFrame& f, TextTool& t) {
      const logo::LogoImage& m = f.View().Model();
      const int zf = percent / 100;
      Drag(f, QPoint(10, 10) * zf, QPoint(110, 50) * zf);
      Type(f, t, "AB");
      const std::vector<std::uint8_t> before = m.Image();
      Press(f, t, Qt::Key_Escape);
      EXPECT_TRUE(t.BoxOpen());
      EXPECT_EQ(t.Edit().toPlainText(), "AB");
      EXPECT_EQ(m.Image(), before);
      EXPECT_FALSE(f.View().Drag().marquee);
      EXPECT_FALSE(f.Ended());
    });
  }
}

TEST(LogoTextBox, TheRightHandleResizesOutwardOnly) {
  OnText({}, [&](LogoFrame& f, TextTool& t) {
    Drag(f, {10, 10}, {110, 50});
    ASSERT_TRUE(t.BoxOpen());
    logo::DragState& d = f.View().Drag();
    QWidget* port = f.View().viewport();
    const int R = d.dragCurrent.x(), midY = (d.dragStart.y() + d.dragCurrent.y()) / 2;
    const int width = t.Edit().width();
    // one row off the middle: no handle
    QTest::mouseMove(port, {R + 3, midY + 1});
    EXPECT_FALSE(d.buttonDown);
    QTest::mouseMove(port, {R + 3, midY});
    EXPECT_TRUE(d.buttonDown);
    EXPECT_EQ(port->cursor().shape(), Qt::SizeHorCursor);
    // inward: nothing moves
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, {R + 3, midY});
    QTest::mouseMove(port, {R - 30, midY});
    EXPECT_EQ(d.dragCurrent.x(), R);
    EXPECT_EQ(t.Edit().width(), width);
    // outward: the right edge follows
    QTest::mouseMove(port, {R + 30, midY});
    EXPECT_EQ(d.dragCurrent.x(), R + 30);
    EXPECT_EQ(t.Edit().width(), width + 30);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, {R + 30, midY});
    EXPECT_FALSE(d.buttonDown);
    EXPECT_TRUE(t.BoxOpen());
  });
}

// A box of two lines of 9-point text at 300 % on a logo `h` high.
void OnSmallZoomedBox(int h, const std::function<void(LogoFrame&, TextTool&)>& body) {
  TextRun run;
  run.percent = 300;
  run.h = h;
  run.size = "9";
  OnText(run, [&](LogoFrame& f, TextTool& t) {
    Drag(f, {30, 30}, {300, 120});
    ASSERT_TRUE(t.BoxOpen());
    body(f, t);
  });
}

TEST(LogoTextBox, ZoomedAWrappedLineGrowsTheBox) {
  OnSmallZoomedBox(150, [&](LogoFrame& f, TextTool& t) {
    int height = t.BoxStart().height(), grown = 0;
    for (int i = 0; i < 20 && grown == 0; ++i) {
      const int lines = t.BoxLines();
      Type(f, t, "ab ");
      if (t.BoxStart().height() == height) continue;
      grown = t.BoxStart().height() - height;
      EXPECT_EQ(t.BoxLines(), lines + 1);
      EXPECT_EQ(grown, t.SizeGM().height() * 3);
    }
    EXPECT_GT(grown, 0);
    EXPECT_FALSE(t.Edit().isReadOnly());
  });
}

TEST(LogoTextBox, ZoomedTextPastTheBottomIsRefused) {
  OnSmallZoomedBox(60, [&](LogoFrame& f, TextTool& t) {
    QString before;
    for (int i = 0; i < 120 && !t.Edit().isReadOnly(); ++i) {
      before = t.Edit().toPlainText();
      Type(f, t, i % 3 == 2 ? " " : "a");
    }
    ASSERT_TRUE(t.Edit().isReadOnly());
    // the key that needed a line below the logo's last rows left nothing
    EXPECT_EQ(t.Edit().toPlainText(), before);
    EXPECT_EQ(f.statusBar()->currentMessage(), logo::EditorText("IDS_TEXT_BOX_FULL"));
    EXPECT_LE(t.BoxStart().bottom(), (f.View().Model().Height() - 2) * 3);
    // the control takes no more
    Type(f, t, "xy");
    EXPECT_EQ(t.Edit().toPlainText(), before);
    // the next box can be typed into again
    Click(f, {30, 160});
    Drag(f, {30, 30}, {300, 120});
    EXPECT_FALSE(t.Edit().isReadOnly());
  });
}

// "AB" typed and committed, the logo's pixels: at 100 % and 300 % the same, and the shape
// Pillow draws with the face at the control's size.
TEST(LogoTextPixels, TypedTextBecomesTheFacesPixelsAtEveryZoom) {
  ASSERT_EQ(testsupport::MissingFaces("DejaVu Sans"), "");
  QImage logos[2];
  int i = 0;
  for (int percent : {100, 300}) {
    SCOPED_TRACE(percent);
    TextRun run;
    run.percent = percent;
    OnText(run, [&](LogoFrame& f, TextTool& t) {
      const int zf = percent / 100;
      Drag(f, QPoint(10, 10) * zf, QPoint(150, 60) * zf);
      ASSERT_TRUE(t.BoxOpen());
      Type(f, t, "AB");
      Click(f, QPoint(10, 95) * zf);
      logos[i] = Committed(f.View().Model());
    });
    ++i;
  }
  EXPECT_EQ(logos[0], logos[1]);
  const logotest::Pixels typed = Dark(logos[0]);
  ASSERT_FALSE(typed.empty());
  // 24 points at 96 dots per inch are 32 pixels
  const logotest::Pixels drawn = AtOrigin(PillowText("DejaVu Sans", "AB", 32));
  EXPECT_LT(Mismatch(AtOrigin(typed), drawn), 0.02);
  // and not the same for a wrong text or size
  EXPECT_GT(Mismatch(AtOrigin(typed), AtOrigin(PillowText("DejaVu Sans", "AR", 32))), 0.05);
  EXPECT_GT(Mismatch(AtOrigin(typed), AtOrigin(PillowText("DejaVu Sans", "AB", 29))), 0.05);
  testsupport::TempFolder dir;
  EXPECT_EQ(Tesseract(logos[0], dir), "AB");
}

TEST(LogoTextPixels, BlackAndWhiteTakesGreysDarkerThan200) {
  struct Case {
    COLORREF colour;
    bool shows;
  } cases[] = {
      {Rgb(199, 199, 199), true}, {Rgb(200, 200, 200), false}, {Rgb(240, 100, 250), true}, {Rgb(250, 250, 110), false}};
  logotest::Pixels black;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    for (int percent : {100, 300}) {
      TextRun run;
      run.bw = true;
      run.percent = percent;
      run.colour = c.colour;
      OnText(run, [&](LogoFrame& f, TextTool& t) {
        const int zf = percent / 100;
        Drag(f, QPoint(10, 10) * zf, QPoint(150, 60) * zf);
        Type(f, t, "AB");
        Click(f, QPoint(10, 95) * zf);
        const logotest::Pixels dark = Dark(Committed(f.View().Model()));
        if (black.empty()) black = dark;
        EXPECT_EQ(dark, c.shows ? black : logotest::Pixels{}) << percent;
      });
    }
  }
}

TEST(LogoTextPixels, ACommittedEmptyBoxLeavesTheLogo) {
  for (int percent : {100, 300}) {
    SCOPED_TRACE(percent);
    TextRun run;
    run.percent = percent;
    run.back = Rgb(255, 0, 0);
    OnText(run, [&](LogoFrame& f, TextTool& t) {
      logo::LogoImage& m = f.View().Model();
      const int zf = percent / 100;
      Drag(f, QPoint(10, 10) * zf, QPoint(150, 60) * zf);
      ASSERT_TRUE(t.BoxOpen());
      const std::vector<std::uint8_t> before = m.Image();
      Click(f, QPoint(10, 95) * zf);
      EXPECT_FALSE(t.BoxOpen());
      EXPECT_EQ(m.Image(), before);
    });
  }
}

TEST(LogoTextPixels, ZoomedTextShowsOnTheWorkImageBeforeTheCommit) {
  TextRun run;
  run.percent = 300;
  run.back = Rgb(0, 0, 255);
  OnText(run, [&](LogoFrame& f, TextTool& t) {
    logo::LogoImage& m = f.View().Model();
    Drag(f, {30, 30}, {450, 180});
    Type(f, t, "AB");
    // the committed image is untouched; the work image holds the box in its background
    const RECT s = f.View().Drag().selection;
    EXPECT_EQ(logo::LogoImage::ColourAt(m.Image(), m.Width(), m.Height(), s.left + 1, s.top + 1), 0xFFFFFFu);
    EXPECT_EQ(logo::LogoImage::ColourAt(m.Work(), m.Width(), m.Height(), s.right - 2, s.bottom - 2), 0x0000FFu);
    // the view shows it enlarged
    const QImage shown = f.View().viewport()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel((s.right - 2) * 3 + 1, (s.bottom - 2) * 3 + 1)), QColor(0, 0, 255));
  });
}

TEST(LogoTextPixels, OneLineKeepsTheBoxsLineCount) {
  TextRun run;
  run.percent = 300;
  OnText(run, [&](LogoFrame& f, TextTool& t) {
    Drag(f, {30, 30}, {450, 240});
    const int lines = t.BoxLines();
    Type(f, t, "AB");
    EXPECT_EQ(t.BoxLines(), lines);
    EXPECT_EQ(t.SizeGM().height(), 0);
  });
}

TEST(LogoTextPixels, TheZoomedCaretStaysWithinTheText) {
  TextRun run;
  run.percent = 300;
  OnText(run, [&](LogoFrame& f, TextTool& t) {
    Drag(f, {30, 30}, {450, 240});
    const logo::DragState& d = f.View().Drag();
    const RECT s = d.selection;
    Type(f, t, "AB");
    Press(f, t, Qt::Key_Return);
    Type(f, t, "CD");
    ASSERT_TRUE(d.caretShown);
    const int pitch = t.SizeGM().height();
    ASSERT_GT(pitch, 0);
    // after the text of the last line, on the last line
    EXPECT_GT(d.caretAt.x(), (s.left + 10) * 3);
    EXPECT_EQ(d.caretAt.y(), (pitch + s.top) * 3);
    // the view draws it over the box's background, inverted
    const QImage shown = f.View().viewport()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(d.caretAt.x(), d.caretAt.y() + d.caretHeight / 2)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(d.caretAt.x() + 1, d.caretAt.y() + d.caretHeight / 2)), QColor(255, 255, 255));
    Press(f, t, Qt::Key_Left, 5);
    EXPECT_EQ(d.caretAt.x(), s.left * 3 + 2);
    Press(f, t, Qt::Key_Down, 4);
    EXPECT_EQ(d.caretAt.y(), (pitch + s.top) * 3);
    Press(f, t, Qt::Key_Up, 6);
    EXPECT_EQ(d.caretAt.y(), s.top * 3);
    // committed: no caret
    Click(f, {30, 270});
    EXPECT_FALSE(d.caretShown);
  });
}

TEST(LogoTextPixels, SelectAllPutsTheOpenTextInFirst) {
  TextRun run;
  run.percent = 300;
  OnText(run, [&](LogoFrame& f, TextTool& t) {
    Drag(f, {30, 30}, {450, 180});
    Type(f, t, "AB");
    ASSERT_TRUE(Dark(Committed(f.View().Model())).empty());
    f.Run(logo::kCmdEditSelectAll);
    EXPECT_FALSE(t.BoxOpen());
    EXPECT_FALSE(Dark(Committed(f.View().Model())).empty());
  });
}

TEST(LogoTextPixels, RaisingTheZoomPutsTheShownBoxsTextIn) {
  OnText({}, [&](LogoFrame& f, TextTool& t) {
    const logo::LogoImage& m = f.View().Model();
    Drag(f, {10, 10}, {150, 60});
    Type(f, t, "AB");
    ASSERT_TRUE(Dark(Committed(m)).empty());
    // the zoom raised: the text is in the logo before the enlarged picture shows it
    f.State().SetZoomPercent(300);
    f.View().viewport()->repaint();
    const QImage atOne = Committed(m);
    EXPECT_FALSE(Dark(atOne).empty());
    // the next key hides the control and the zoomed box takes the keys
    Press(f, t, Qt::Key_End);
    EXPECT_FALSE(t.EditShown());
    EXPECT_FALSE(t.Edit().isVisible());
    Type(f, t, "C");
    EXPECT_EQ(t.Edit().toPlainText(), "ABC");
  });
}

TEST(LogoTextPixels, SaveWritesTheOpenBoxsText) {
  for (int percent : {100, 300}) {
    SCOPED_TRACE(percent);
    TextRun run;
    run.percent = percent;
    OnText(run, [&](LogoFrame& f, TextTool& t) {
      testsupport::TempFolder dir;
      const int zf = percent / 100;
      Drag(f, QPoint(10, 10) * zf, QPoint(150, 60) * zf);
      Type(f, t, "AB");
      const auto file = dir / "text.bmp";
      logotest::PickFile("LogoSaveFile", file);
      f.Run(logo::kCmdFileSave);
      // the file as ImageMagick reads it holds the text
      const auto png = dir / "text.png";
      ASSERT_EQ(logotest::Magick(testsupport::ShellQuote(file.string()) + " " + testsupport::ShellQuote(png.string())),
                "");
      const QImage saved(QString::fromStdString(png.string()));
      EXPECT_EQ(AtOrigin(Dark(saved)), AtOrigin(Dark(Committed(f.View().Model()))));
      EXPECT_EQ(Tesseract(saved, dir), "AB");
    });
  }
}

TEST(LogoTextPixels, SaveAndReturnHandsBackTheOpenBoxsText) {
  QImage committed;
  HBITMAP back = OnText(
      {},
      [&](LogoFrame& f, TextTool& t) {
        Drag(f, {10, 10}, {150, 60});
        Type(f, t, "AB");
        committed = Committed(f.View().Model());
      },
      true);
  ASSERT_NE(back, nullptr);
  const QImage handed = plat::gdi::ImageFromBitmap(back);
  DeleteObject(back);
  EXPECT_TRUE(Dark(committed).empty());
  testsupport::TempFolder dir;
  EXPECT_EQ(Tesseract(handed.copy(0, 0, 200, 100), dir), "AB");
}

TEST(LogoViewClose, TheQuestionNamesUntitled) {
  OnText({}, [&](LogoFrame& f, TextTool&) {
    Click(f, {5, 5});  // a press changes the logo
    QString asked;
    logotest::AnswerQuestion(QMessageBox::No, &asked);
    f.View().close();
    EXPECT_EQ(asked, logo::EditorText("IDS_SAVE_CHANGES_UNTITLED"));
    EXPECT_TRUE(asked.contains("untitled"));
    EXPECT_TRUE(f.View().isVisible());
  });
}

}  // namespace
