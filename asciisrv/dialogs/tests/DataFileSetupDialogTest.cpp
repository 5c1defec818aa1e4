// The data-file set-up and its fixed lengths on the offscreen platform with the shipped
// English texts, over data files written by Python: the preview cut by the settings shown
// (Python's cp858 decoding as the reference for the euro sign), the field records OK makes,
// and "FileSetup" as configparser reads it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/dialogs/DataFileSetupDialog.h"
#include "asciisrv/dialogs/FixedLengthsDialog.h"
#include "asciisrv/dialogs/tests/DialogTestSupport.h"
#include "ui/list/AutoListCtrl.h"
#include "ui/tests/UiTestApp.h"

using namespace asciisrv;
using asciitest::U8;

namespace {

namespace fs = std::filesystem;

struct FileSetup {
  asciitest::English english;
  testsupport::TempFolder dir;
  ServerSetup setup;
  fs::path setupFile = dir / "asciisrv.dqz";
  std::unique_ptr<DataFileSetupDialog> dialog;
  FileSetup() {
    uitest::EnsureApp();
    int status = -1;
    const std::string out =
        asciitest::RunPython("make_setup_files.py", testsupport::ShellQuote(dir.path().string()), &status);
    EXPECT_EQ(status, 0) << out;
    setup.file.dataDir = asciitest::W(dir.path());
    setup.file.dataFile = u"five.txt";
    setup.file.fields = {FieldSetup{u"Item"}, FieldSetup{u"Total", FieldKind::Composite, 0, u"%{Item}"}};
    setup.file.dataFieldCount = 1;
  }
  DataFileSetupDialog& Open() {
    dialog = std::make_unique<DataFileSetupDialog>(setup, asciitest::W(setupFile), english.Source());
    return *dialog;
  }
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> out;
    ui::CListCtrlAuto* list = dialog->PreviewList();
    for (int c = 0; c < list->GetColumnCount(); ++c) out.push_back(U8(list->GetItemText(row, c).toStdU16String()));
    return out;
  }
  int Entry(const char* text) const { return dialog->Encoding()->findText(QString::fromUtf8(text)); }
};

TEST(AsciiDataFileSetupDialog, TheFirstLineDecidesTheFieldsAndOkWritesTheRecords) {
  FileSetup s;
  DataFileSetupDialog& d = s.Open();
  EXPECT_EQ(d.PreviewList()->GetColumnCount(), 5);
  EXPECT_EQ(s.Row(1), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  ASSERT_TRUE(d.OkButton()->isEnabled());
  d.OkButton()->click();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(s.setup.file.dataFieldCount, 5);
  ASSERT_EQ(s.setup.file.fields.size(), 6u);
  EXPECT_EQ(U8(s.setup.file.fields[0].name), "Item");
  EXPECT_EQ(U8(s.setup.file.fields[4].name), U8(s.english.Source()(asciitext::IDS_FIELD)) + "5");
  EXPECT_EQ(U8(s.setup.file.fields[5].name), "Total");
  const auto keys = asciitest::ReadIni(s.setupFile);
  EXPECT_EQ(keys.at("FileSetup/NoFields"), "6");
  EXPECT_EQ(keys.at("FileSetup/FixedFieldLength"), "0");
  EXPECT_EQ(keys.at("FileSetup/DataFile"), "five.txt");
}

TEST(AsciiDataFileSetupDialog, WithNoLineReadOkLeavesOnlyTheComposites) {
  FileSetup s;
  s.setup.file.dataFile = u"none*.txt";
  DataFileSetupDialog& d = s.Open();
  EXPECT_EQ(d.PreviewList()->GetColumnCount(), 0);
  d.OkButton()->click();
  EXPECT_EQ(s.setup.file.dataFieldCount, 0);
  ASSERT_EQ(s.setup.file.fields.size(), 1u);
  EXPECT_EQ(U8(s.setup.file.fields[0].name), "Total");
}

TEST(AsciiDataFileSetupDialog, CodePage858ShowsTheEuroAsPythonDecodesIt) {
  FileSetup s;
  s.setup.file.dataFile = u"euro858.txt";
  DataFileSetupDialog& d = s.Open();
  const int reads = d.Reads();
  const int entry = s.Entry("858 - Wester European (DOS) + Euro symbol");
  ASSERT_GT(entry, 0);
  d.Encoding()->setCurrentIndex(entry);
  EXPECT_EQ(d.Reads(), reads + 1);  // the same path read again for another encoding
  const auto python = asciitest::PythonRecords(testsupport::ReadAll(s.dir / "euro858.ref"));
  ASSERT_EQ(python.size(), 2u);
  EXPECT_EQ(U8(d.PreviewList()->GetItemText(0, 1).toStdU16String()), python[0][0].substr(python[0][0].find(';') + 1));
  EXPECT_NE(U8(d.PreviewList()->GetItemText(1, 1).toStdU16String()).find("\xE2\x82\xAC"), std::string::npos);
  // the same path typed again reads nothing
  d.File()->setText("euro858.txt");
  EXPECT_EQ(d.Reads(), reads + 1);
  d.OkButton()->click();
  const auto keys = asciitest::ReadIni(s.setupFile);
  EXPECT_EQ(keys.at("FileSetup/CodePage"), "858");
  EXPECT_EQ(keys.at("FileSetup/CharEncoding"), "3");
}

// A code page the list does not name is stored back as it was, not as ANSI.
TEST(AsciiDataFileSetupDialog, AnUnlistedCodePageIsKeptThroughOk) {
  FileSetup s;
  s.setup.file.charEncoding = 3;
  s.setup.file.codePage = 1200;
  DataFileSetupDialog& d = s.Open();
  EXPECT_TRUE(d.Encoding()->currentText().startsWith("1200"));
  d.OkButton()->click();
  const auto keys = asciitest::ReadIni(s.setupFile);
  EXPECT_EQ(keys.at("FileSetup/CodePage"), "1200");
  EXPECT_EQ(keys.at("FileSetup/CharEncoding"), "3");
}

TEST(AsciiDataFileSetupDialog, TheDividerDisablesOk) {
  FileSetup s;
  DataFileSetupDialog& d = s.Open();
  EXPECT_TRUE(d.OkButton()->isEnabled());
  d.Encoding()->setCurrentIndex(kEncodingDivider);
  EXPECT_FALSE(d.OkButton()->isEnabled());
  d.Encoding()->setCurrentIndex(1);
  EXPECT_TRUE(d.OkButton()->isEnabled());
}

TEST(AsciiDataFileSetupDialog, FixedLengthsCutTheLinesAndFollowTheFieldCount) {
  FileSetup s;
  s.setup.file.dataFile = u"fixed.txt";
  s.setup.file.fixedFieldLength = 1;
  s.setup.file.fields = {FieldSetup{u"A", FieldKind::Data, 3}, FieldSetup{u"B", FieldKind::Data, 4},
                         FieldSetup{u"C", FieldKind::Data, 2}};
  s.setup.file.dataFieldCount = 3;
  DataFileSetupDialog& d = s.Open();
  ASSERT_TRUE(d.FixedMode()->isChecked());
  EXPECT_EQ(s.Row(0), (std::vector<std::string>{"abc", "defg", "hi"}));
  EXPECT_EQ(s.Row(1), (std::vector<std::string>{"abc", "d", ""}));
  EXPECT_EQ(s.Row(2), (std::vector<std::string>{"abc", "defg", "hi"}));
  d.FieldCount()->setText("5");
  EXPECT_EQ(d.Lengths(), (std::vector<std::uint16_t>{3, 4, 2, 0, 0}));
  d.FieldCount()->setText("2");
  EXPECT_EQ(d.Lengths(), (std::vector<std::uint16_t>{3, 4}));
  d.FieldCount()->setText("");
  EXPECT_FALSE(d.OkButton()->isEnabled());
  d.FieldCount()->setText("2");
  d.OkButton()->click();
  EXPECT_EQ(s.setup.file.dataFieldCount, 2);
  EXPECT_EQ(U8(s.setup.file.fields[1].name), "B");
  EXPECT_EQ(s.setup.file.fields[1].length, 4);
}

// Runs `act` once on the lengths dialog while it is open, then ends it with `accept`.
void InLengths(DataFileSetupDialog& d, const std::function<void(FixedLengthsDialog&)>& act, bool accept) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    auto* lengths = dynamic_cast<FixedLengthsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(lengths, nullptr);
    act(*lengths);
    ran = true;
    accept ? lengths->accept() : lengths->reject();
  });
  d.LengthsButton()->click();
  EXPECT_TRUE(ran);
}

void Type(QLineEdit* editor, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(editor, &press);
  }
}

TEST(AsciiDataFileSetupDialog, TypedLengthsSelectTheRawLineAndCancelPutsThemBack) {
  FileSetup s;
  s.setup.file.dataFile = u"fixed.txt";
  s.setup.file.fixedFieldLength = 1;
  s.setup.file.fields = {FieldSetup{u"A", FieldKind::Data, 5}, FieldSetup{u"B", FieldKind::Data, 4},
                         FieldSetup{u"C", FieldKind::Data, 1}};
  s.setup.file.dataFieldCount = 3;
  DataFileSetupDialog& d = s.Open();
  InLengths(
      d,
      [&](FixedLengthsDialog& l) {
        EXPECT_FALSE(d.RawLine()->isHidden());
        ASSERT_EQ(l.List()->RowCount(), 3);
        ASSERT_TRUE(l.List()->BeginEdit(1, 1, false));
        QCoreApplication::processEvents();
        l.Editor()->clear();
        Type(l.Editor(), "x");  // refused, with the reason
        EXPECT_EQ(l.Editor()->text().toStdString(), "");
        EXPECT_EQ(U8(l.Editor()->toolTip().toStdU16String()), U8(s.english.Source()(asciitext::IDS_DIGITSONLY)));
        Type(l.Editor(), "1");
        EXPECT_EQ(d.RawLine()->selectedText().toStdString(), "abcdef");
        Type(l.Editor(), "0");
        EXPECT_EQ(d.RawLine()->selectedText().toStdString(), "abcdefghij");  // 5 + 10, cut at the line's end
        // Enter on an earlier row goes on to the next one
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(l.Editor(), &enter);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(l.List()->EditRow(), 2);
        EXPECT_EQ(d.Lengths(), (std::vector<std::uint16_t>{5, 10, 1}));
        // an emptied cell is 0; Enter on the last row ends the edit and stores it
        l.Editor()->clear();
        QApplication::sendEvent(l.Editor(), &enter);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(l.List()->Editing());
        EXPECT_EQ(d.Lengths(), (std::vector<std::uint16_t>{5, 10, 0}));
        EXPECT_EQ(s.Row(0), (std::vector<std::string>{"abcde", "fghij", ""}));
      },
      false);
  EXPECT_TRUE(d.RawLine()->isHidden());
  EXPECT_EQ(d.Lengths(), (std::vector<std::uint16_t>{5, 4, 1}));
  EXPECT_EQ(s.Row(0), (std::vector<std::string>{"abcde", "fghi", "j"}));
}

TEST(AsciiDataFileSetupDialog, WithoutFieldsTheLengthsListIsEmpty) {
  FileSetup s;
  s.setup.file.dataFile = u"fixed.txt";
  s.setup.file.fixedFieldLength = 1;
  s.setup.file.fields.clear();
  s.setup.file.dataFieldCount = 0;
  DataFileSetupDialog& d = s.Open();
  EXPECT_FALSE(d.LengthsButton()->isEnabled());
  FixedLengthsDialog lengths(d, s.english.Source());
  EXPECT_EQ(lengths.List()->RowCount(), 0);
  EXPECT_FALSE(lengths.List()->BeginEdit(0, 1, false));
}

}  // namespace
