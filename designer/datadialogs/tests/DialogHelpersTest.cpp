// The helpers every dialog shares: captions from the real language module (the shipped
// English file and a second test language), F1 through the help table and the desktop's
// opener (the recording launcher), the mask fitting, the data-source controls, the
// owner-drawn buttons and the length codec.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "designer/datadialogs/DataSourceControls.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/Lengths.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/shell/HelpTopics.h"
#include "modules/designer/fieldctl/FieldCtl.h"
#include "platform/module/Module.h"
#include "engine/core/language/EngineTextIds.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/TestPaths.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/LengthStepper.h"
#include "ui/widgets/SwatchButton.h"

namespace {

using ui::Named;

struct CaptionDialog : QDialog {
  CaptionDialog() {
    setWindowTitle("Template");
    ok = Named(new QPushButton("OK-template", this), 1);
    cancel = Named(new QPushButton("Cancel-template", this), 2);
    general = Named(new QGroupBox("General-template", this), 5000);
    label = Named(new QLabel("Label-template", this), 5001);
  }
  QPushButton *ok, *cancel;
  QGroupBox* general;
  QLabel* label;
};

constexpr designer::tagDIALOGTEXT kTexts[] = {
    {1, engtext::IDS_OK}, {2, engtext::IDS_CANCEL}, {5000, engtext::IDS_GENERAL}, {4711, engtext::IDS_ERROR}, {0, 0}};

TEST(DialogTexts, CaptionsComeFromTheLanguageInUse) {
  dialogtest::Designer d;
  ASSERT_TRUE(d.LoadTestLanguage({{"IDS_OK", "Gut"}, {"IDS_CANCEL", "Abbruch"}, {"IDS_GENERAL", ""}}));
  CaptionDialog dialog;
  designer::SetDialogItemTexts(&dialog, kTexts, *d.host);
  EXPECT_EQ(dialog.ok->text(), "Gut");
  EXPECT_EQ(dialog.cancel->text(), "Abbruch");
  EXPECT_EQ(dialog.general->title(), "General-template");  // the file lacks the text: the caption stays
  EXPECT_EQ(dialog.windowTitle(), "Template");
}

TEST(DialogTexts, TheTableEndsAtTextZeroAndControlZeroIsTheCaption) {
  uitest::EnsureApp();
  CaptionDialog dialog;
  std::vector<int> asked;
  auto textOf = [&](int n) {
    asked.push_back(n);
    return n == 607 ? std::u16string(u"Fine") : n == 10352 ? std::u16string(500, u'x') : std::u16string(u"T");
  };
  const designer::tagDIALOGTEXT empty[] = {{1, 0}, {2, engtext::IDS_CANCEL}};
  designer::SetDialogItemTexts(&dialog, empty, textOf);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(dialog.cancel->text(), "Cancel-template");
  const designer::tagDIALOGTEXT table[] = {{0, 607}, {5001, 10352}, {0, 0}, {1, 178}};
  designer::SetDialogItemTexts(&dialog, table, textOf);
  EXPECT_EQ(dialog.windowTitle(), "Fine");
  EXPECT_EQ(dialog.label->text().size(), 400);
  EXPECT_EQ(asked, (std::vector<int>{607, 10352}));
}

// The help table as given, by context id.
struct HelpRow {
  int topic;
  std::vector<int> dialogs;
};
const HelpRow kHelpTable[] = {
    {10258, {-1, 310, 355, 357, 369, 376, 382, 395, 397, 398, 415, 464, 469, 472, 473, 614}},
    {10303, {363}}, {10332, {411, 412}}, {10336, {413}}, {10337, {414}}, {10437, {100}}, {10454, {320}},
    {10600, {354}}, {10663, {407}}, {10664, {404}}, {10665, {477}}, {10666, {318}}, {10667, {1087}},
    {10668, {406}}, {10669, {405}}, {10671, {400, 401, 488, 489, 490, 1084}}, {10672, {1086}}, {10701, {470}},
    {10702, {649}}, {10705, {394}}, {10706, {360}}, {10707, {380}}, {10708, {319}}, {10709, {361}},
    {10710, {378}}, {10711, {383}}, {10712, {386}}, {10713, {381}}, {10714, {388}}, {10715, {389}},
    {10720, {370, 371, 373}}, {10721, {372, 374, 375}}, {10722, {364}}, {10723, {366}}, {10724, {365}},
    {10725, {476}}, {10726, {368}}, {10727, {367}}, {10729, {317}}, {10730, {312}}, {10731, {313}},
    {10732, {314, 315}}, {10733, {316}}, {10734, {379}}, {10735, {385}}, {10736, {387}}, {10737, {390}},
    {10738, {377}}, {10739, {321}}, {10740, {358}}, {10741, {356}}, {10742, {359}}, {10743, {393}},
    {10744, {391}}, {10745, {392}}, {10747, {465}}, {10795, {615}},
};

TEST(DialogHelp, F1OpensTheTopicOfEveryDialogOfTheTable) {
  dialogtest::Designer d;
  testsupport::RecordingLauncher launcher;
  std::vector<std::pair<int, int>> expected;
  for (const HelpRow& row : kHelpTable)
    for (int dialog : row.dialogs) expected.emplace_back(dialog, row.topic);
  expected.emplace_back(9999, -1);  // not in the table: the help without a topic
  // one key at a time: the launches are programs of their own and may arrive out of order
  std::size_t pressed = 0;
  for (const auto& [dialogId, topic] : expected) {
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    designer::InstallDialogHelp(&dialog, dialogId, *d.host);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QTest::keyClick(edit, Qt::Key_F1);
    ASSERT_EQ(launcher.WaitForCalls(++pressed).size(), pressed) << dialogId;
  }
  const auto calls = launcher.WaitForCalls(expected.size());
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    ASSERT_EQ(calls[i].size(), 1u);
    const std::string page = expected[i].second < 0 ? "index.html" : std::to_string(expected[i].second) + ".html";
    EXPECT_EQ(std::filesystem::path(calls[i][0]).filename().string(), page);
  }
}

TEST(MaskedText, CutOrPadByTheMasksTrailingAsterisks) {
  struct Case {
    const char16_t *mask, *text;
    designer::MaskedText fitted;
  } cases[] = {
      {u"##**", u"12", {u"##", u"12"}},
      {u"###*", u"12", {u"###*", u"12  "}},
      {u"####", u"1234", {u"####", u"1234"}},
      {u"##", u"12345", {u"##", u"12345"}},
      {u"****", u"", {u"", u""}},
      {u"", u"", {u"", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromStdU16String(c.mask).toStdString() + "|" + QString::fromStdU16String(c.text).toStdString());
    EXPECT_EQ(designer::FitTextToMask(c.mask, c.text), c.fitted);
  }
}

TEST(MaskedText, TheControlGetsMaskFormatCharactersAndText) {
  uitest::EnsureApp();
  QDialog page;
  auto* edit = Named(new QLineEdit(&page), 1461);
  std::vector<QString> seen;
  QObject::connect(edit, &QLineEdit::textChanged, edit, [&](const QString& t) { seen.push_back(t); });
  edit->setText("old");
  seen.clear();
  designer::SetMaskedEditText(&page, 1461, u"###*", u"12", {u'_', u'\\', u'|', u'~', u'^', 0x1A4});
  EXPECT_EQ(edit->property("ovnMask").toString(), "###*");
  EXPECT_EQ(edit->property("ovnFormatChars").toString(), QString("_\\|~^") + QChar(0xA4));
  EXPECT_EQ(seen, (std::vector<QString>{"", "12  "}));
}

// A plain edit shown anew keeps its caret and its selection, the caret on the same side.
TEST(MaskedText, APlainEditShownAnewKeepsCaretAndSelection) {
  uitest::EnsureApp();
  QDialog page;
  auto* edit = Named(new QLineEdit(&page), 1461);
  const std::array<char16_t, 6> chars = {u'_', u'\\', u'|', u'~', u'^', 0xA4};
  edit->setText("59012");
  edit->setCursorPosition(3);
  designer::SetMaskedEditText(&page, 1461, u"", u"590123", chars);
  EXPECT_EQ(edit->text(), "590123");
  EXPECT_EQ(edit->cursorPosition(), 3);
  edit->setSelection(1, 2);  // caret after the selection
  designer::SetMaskedEditText(&page, 1461, u"", u"590124", chars);
  EXPECT_EQ(edit->selectionStart(), 1);
  EXPECT_EQ(edit->selectionLength(), 2);
  EXPECT_EQ(edit->cursorPosition(), 3);
  edit->setSelection(4, -3);  // caret before it
  designer::SetMaskedEditText(&page, 1461, u"", u"590125", chars);
  EXPECT_EQ(edit->selectionStart(), 1);
  EXPECT_EQ(edit->selectionLength(), 3);
  EXPECT_EQ(edit->cursorPosition(), 1);
}

// The field edit control of the program folder's module takes mask and text itself.
TEST(MaskedText, TheFieldEditControlShowsTheFittedTextUnderItsMask) {
  uitest::EnsureApp();
  auto module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / plat::ModuleFileName("FieldCtl.dll"));
  ASSERT_TRUE(module);
  static int instance;
  auto reg = module->Get<int (*)(void*)>("LabField_Register");
  auto unreg = module->Get<int (*)(void*)>("LabField_Unregister");
  ASSERT_TRUE(reg && unreg);
  reg(&instance);
  {
    QDialog page;
    fieldctl::LabFieldControl* field = fieldctl::CreateLabField(&page);
    ASSERT_NE(field, nullptr);
    field->setObjectName(ui::ControlName(1461));
    designer::SetMaskedEditText(&page, 1461, u"^^**", u"12", {u'_', u'\\', u'|', u'~', u'^', 0xA4});
    EXPECT_EQ(field->mask(), u"^^");
    EXPECT_EQ(field->text(), u"12");
    designer::SetMaskedEditText(&page, 1461, u"^^^^", u"123456", {u'_', u'\\', u'|', u'~', u'^', 0xA4});
    EXPECT_EQ(field->mask(), u"^^^^");
  }
  unreg(&instance);
}

TEST(DataSourceControls, VisibilityByCode) {
  uitest::EnsureApp();
  QDialog page;
  for (int id : {1565, 1569, 1100, 1570, 1481, 1493}) Named(new QLabel(&page), id);
  page.show();
  auto state = [&] {
    std::string s;
    for (int id : {1565, 1569, 1100, 1570, 1481, 1493}) {
      QWidget* w = ui::Control(&page, id);
      s += w->isVisible() ? (w->isEnabled() ? 'S' : 's') : (w->isEnabled() ? 'H' : 'h');
    }
    return s;
  };
  struct Case {
    char16_t code;
    const char* after;
  } cases[] = {
      {u' ', "SHSHHH"}, {u'"', "HHHSSS"}, {u'#', "HSHhhH"}, {u'"', "HHHSSS"}, {u'$', "HSHhhH"}, {u'!', "HSHhhH"},
  };
  for (const Case& c : cases) {
    designer::ShowDataSourceControls(&page, c.code);
    EXPECT_EQ(state(), c.after) << char(c.code);
  }
}

TEST(SwatchButton, DisabledIsLightGreyWithAWhiteCaptionInAnyTheme) {
  uitest::EnsureApp();
  for (const QColor& window : {QColor(Qt::black), QColor(Qt::white)}) {
    ui::SwatchButton button;
    QPalette p = button.palette();
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, window);
    button.setPalette(p);
    button.setText("MMMM");
    button.resize(80, 30);
    button.SetFill(QColor(Qt::red));
    button.setEnabled(false);
    QImage image(button.size(), QImage::Format_RGB32);
    button.render(&image);
    EXPECT_EQ(image.pixelColor(6, 6), QColor(192, 192, 192));
    int white = 0;
    for (int y = 8; y < 22; ++y)
      for (int x = 20; x < 60; ++x) white += image.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(white, 10);
    button.setEnabled(true);
    button.render(&image);
    EXPECT_EQ(image.pixelColor(6, 6), QColor(Qt::red));
  }
}

TEST(Lengths, CodecBothUnits) {
  struct Case {
    int mm10;
    bool metric;
    const char16_t* text;
  } cases[] = {{254, false, u"1.00"}, {0, false, u"0.00"}, {-15, true, u"-1.5"}, {123, true, u"12.3"},
               {-254, false, u"-1.00"}, {10, false, u"0.04"}};
  for (const Case& c : cases) EXPECT_EQ(designer::LengthText(c.mm10, c.metric), c.text) << c.mm10;
  EXPECT_EQ(designer::ReadLength(u"1.01", false), 257);  // (101 * 254 + 50) / 100
  EXPECT_EQ(designer::ReadLength(u"12.34", true), std::nullopt);
  EXPECT_EQ(designer::ReadLength(u"-1.5", true), -15);
  uitest::EnsureApp();
  ui::LengthStepper stepper;
  designer::SetStepperLength(stepper, 254, false);
  EXPECT_EQ(stepper.text(), "1.00");
  stepper.stepBy(1);
  EXPECT_EQ(designer::StepperLength(stepper, false), 257);
}

}  // namespace
