// The TTFONTS dialog opened from the control panel of the loaded driver, against the
// labeller on a pseudo-terminal: the two lists, which buttons are enabled, sending a
// family's files (the labeller keeps exactly their bytes), deleting, and a download stopped
// with Cancel inside a file or between files.
#include <gtest/gtest.h>

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "PrinterDrivers/drvrs485/Rs485FontsDialog.h"
#include "PrinterDrivers/drvrs485/Rs485Service.h"
#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "PrinterDrivers/framework/tests/ModalDialogReader.h"
#include "testsupport/Eventually.h"
#include "testsupport/driver/ModalBoxAnswers.h"

namespace {

using Dialog = Rs485FontsDialog;
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QStringList Items(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

class Rs485FontsDialogTest : public Rs485DriverTest {
 public:
  // The panel, its TrueType button, and the dialog handed to `read` before Quit closes it.
  void WithDialog(const std::function<void(QDialog*)>& read) {
    ReadModalDialog(
        "ETIPACK",
        [&](QDialog* panel) {
          auto* button = panel->findChild<QPushButton*>(QString::number(rs485panel::kTrueType));
          ASSERT_TRUE(button->isEnabled());
          ReadModalDialog("TTFONTS", read, [&] { button->click(); });
        },
        [&] { Function(subcode::ServiceDialog, 0); });
  }
  // An item by its text, and by its file where faces of a family share a style word.
  static void Select(QListWidget* list, const QString& text, bool on = true, const QString& file = {}) {
    QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (!file.isEmpty()) found.removeIf([&](QListWidgetItem* i) { return i->toolTip() != file; });
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    found.front()->setSelected(on);
  }
  static bool Enabled(QDialog* d, int id) { return d->findChild<QPushButton*>(QString::number(id))->isEnabled(); }
  // Bytes onto the line from this side, behind whatever the driver wrote before.
  bool WriteOnTheLine(const std::string& bytes) {
    const int fd = ::open(peer.TerminalPath().c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ::close(fd);
    return written;
  }
  std::size_t ListAsks() {
    const std::string r = peer.Received();
    std::size_t n = 0;
    for (auto at = r.find("\x1b?NAME_FONT_TTF\r\n"); at != std::string::npos;
         at = r.find("\x1b?NAME_FONT_TTF\r\n", at + 1))
      ++n;
    return n;
  }
};

TEST_F(Rs485FontsDialogTest, SendsAFamilysFilesAndDeletesFonts) {
  peer.Change([](testsupport::LabellerModel& m) { m.fonts = {"Old.ttf", "Older.ttf"}; });
  Setup(u"nd F tt");
  testsupport::ModalBoxAnswers answers({{"SENDFONTS", true}, {"DELETEFONTS", true}, {"DELETEALLFONTS", true}});
  WithDialog([&](QDialog* d) {
    auto* available = d->findChild<QListWidget*>(QString::number(Dialog::kAvailable));
    auto* inPrinter = d->findChild<QListWidget*>(QString::number(Dialog::kInPrinter));
    EXPECT_EQ(d->windowTitle().toStdString(), "True Type Font Setup");
    EXPECT_EQ(Items(inPrinter), QStringList({"Old.ttf", "Older.ttf"}));
    const QStringList shown = Items(available);
    EXPECT_TRUE(shown.contains("DejaVu Sans\tBold"));
    EXPECT_TRUE(shown.contains("Liberation Sans\tNormal"));
    for (const QString& item : shown) EXPECT_FALSE(item.startsWith("Arial")) << item.toStdString();
    EXPECT_FALSE(Enabled(d, Dialog::kSend));
    EXPECT_FALSE(Enabled(d, Dialog::kDelete));
    EXPECT_TRUE(Enabled(d, Dialog::kDeleteAll));

    // one family's plain and bold files, then a file of another family
    Select(available, "DejaVu Sans\tNormal", true, "DejaVuSans.ttf");
    Select(available, "DejaVu Sans\tBold", true, "DejaVuSans-Bold.ttf");
    EXPECT_TRUE(Enabled(d, Dialog::kSend));
    Select(available, "Liberation Sans\tNormal");
    EXPECT_FALSE(Enabled(d, Dialog::kSend));
    Select(available, "Liberation Sans\tNormal", false);
    ASSERT_TRUE(Enabled(d, Dialog::kSend));
    d->findChild<QPushButton*>(QString::number(Dialog::kSend))->click();
    EXPECT_EQ(Items(inPrinter), QStringList({"Old.ttf", "Older.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}));

    Select(inPrinter, "Older.ttf");
    ASSERT_TRUE(Enabled(d, Dialog::kDelete));
    d->findChild<QPushButton*>(QString::number(Dialog::kDelete))->click();
    EXPECT_EQ(Items(inPrinter), QStringList({"Old.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}));
    EXPECT_EQ(peer.Model().fonts, std::vector<std::string>({"Old.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}));

    d->findChild<QPushButton*>(QString::number(Dialog::kDeleteAll))->click();
    EXPECT_EQ(inPrinter->count(), 0);
    EXPECT_FALSE(Enabled(d, Dialog::kDeleteAll));
  });
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  EXPECT_TRUE(m.fonts.empty());
  ASSERT_EQ(m.downloads.size(), 2u);
  // in the list's order, each exactly its file and no more
  EXPECT_EQ(m.downloads[0].first, "DejaVuSans-Bold.ttf");
  EXPECT_TRUE(m.downloads[0].second == FileBytes(kSansBold));
  EXPECT_EQ(m.downloads[1].first, "DejaVuSans.ttf");
  EXPECT_TRUE(m.downloads[1].second == FileBytes(kSans));
  const std::string received = peer.Received();
  EXPECT_NE(received.find("\x1b"
                          "F,1,\"DejaVuSans.ttf\"," +
                          std::to_string(FileBytes(kSans).size()) + "\r"),
            std::string::npos);
  EXPECT_NE(received.find("\x1b"
                          "F,0,\"Older.ttf\"\r\n"),
            std::string::npos);
  EXPECT_NE(received.find("\x1b"
                          "F,0,\"*\"\r\n"),
            std::string::npos);
  ASSERT_GE(answers.ShownSoFar().size(), 1u);
  const std::string& question = answers.ShownSoFar()[0].text;
  EXPECT_NE(question.find("DejaVu Sans     [ DejaVuSans.ttf ]     [ 759720"), std::string::npos) << question;
  EXPECT_NE(question.find(std::to_string(FileBytes(kSans).size() + FileBytes(kSansBold).size())), std::string::npos);

  // closing the dialog forgot the labeller's list: the next check asks again
  const std::size_t asks = ListAsks();
  const std::u16string face = u"DejaVu Sans";
  EXPECT_EQ(Function(subcode::TrueTypeFont, reinterpret_cast<PrnWord>(face.c_str())), 0);
  EXPECT_EQ(ListAsks(), asks + 1);
}

// The item drawn as the user sees it: the style word starts at the caption's left edge.

// A labeller storing a file answers the list question late; the list shows what it stored.
TEST_F(Rs485FontsDialogTest, TheListAfterADownloadWaitsForTheLabellerToStoreTheFile) {
  Setup(u"nd F tt");
  testsupport::ModalBoxAnswers answers({{"SENDFONTS", true}});
  WithDialog([&](QDialog* d) {
    auto* inPrinter = d->findChild<QListWidget*>(QString::number(Dialog::kInPrinter));
    EXPECT_EQ(inPrinter->count(), 0);
    Select(d->findChild<QListWidget*>(QString::number(Dialog::kAvailable)), "DejaVu Sans\tBold", true,
           "DejaVuSans-Bold.ttf");
    peer.AnswerAfter(1000);
    d->findChild<QPushButton*>(QString::number(Dialog::kSend))->click();
    EXPECT_EQ(Items(inPrinter), QStringList({"DejaVuSans-Bold.ttf"}));
  });
  EXPECT_EQ(Refused(peer.Model()), "");
}
TEST_F(Rs485FontsDialogTest, TheStylesOfTheAvailableFontsStandUnderTheirCaption) {
  Setup(u"nd F tt");
  WithDialog([&](QDialog* d) {
    auto* available = d->findChild<QListWidget*>(QString::number(Dialog::kAvailable));
    auto* caption = d->findChild<QLabel*>(QString::number(Dialog::kAttributesLabel));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text().toStdString(), "Attributes");
    const QList<QListWidgetItem*> found = available->findItems("DejaVu Sans\tBold", Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    available->scrollToItem(found[0]);
    const QRect row = available->visualItemRect(found[0]);
    const QImage picture = available->viewport()->grab(row).toImage();
    const int stop =
        caption->mapTo(d, QPoint(0, 0)).x() - available->viewport()->mapTo(d, QPoint(0, 0)).x() - row.left();
    std::vector<int> inked;
    for (int x = 0; x < picture.width(); ++x)
      for (int y = 0; y < picture.height(); ++y)
        if (QColor(picture.pixel(x, y)).lightness() < 128) {
          inked.push_back(x);
          break;
        }
    ASSERT_GE(inked.size(), 2u);
    // the widest gap between inked columns parts the family from the style
    std::size_t after = 1;
    for (std::size_t i = 1; i < inked.size(); ++i)
      if (inked[i] - inked[i - 1] > inked[after] - inked[after - 1]) after = i;
    EXPECT_LT(inked.front(), stop);
    EXPECT_GE(inked[after], stop);
    EXPECT_LE(inked[after], stop + 3);
  });
}

TEST_F(Rs485FontsDialogTest, CancelInsideAFileSendsNothingMoreAndTellsToSwitchTheLabellerOffAndOn) {
  Setup(u"nd F tt");
  testsupport::ModalBoxAnswers answers({{"SENDFONTS", true}, {"FONTCUTSHORT", true}});
  QString progressSeen, after;
  WithDialog([&](QDialog* d) {
    auto* available = d->findChild<QListWidget*>(QString::number(Dialog::kAvailable));
    auto* inPrinter = d->findChild<QListWidget*>(QString::number(Dialog::kInPrinter));
    auto* progress = d->findChild<QLabel*>(QString::number(Dialog::kProgress));
    auto* cancel = d->findChild<QPushButton*>(QString::number(Dialog::kCancelDownload));
    EXPECT_FALSE(cancel->isVisible());
    Select(available, "DejaVu Sans\tNormal", true, "DejaVuSans.ttf");
    // Cancel pressed once some pieces have gone
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
      if (!cancel->isVisible() || !progressSeen.isEmpty()) return;
      const QString text = progress->text();
      if (!text.contains("DejaVuSans.ttf  - ") || text.contains("- 0 [")) return;
      progressSeen = text;
      cancel->click();
    });
    presser.start(1);
    d->findChild<QPushButton*>(QString::number(Dialog::kSend))->click();
    presser.stop();
    after = progress->text();
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_TRUE(Enabled(d, Dialog::kQuit));
    // the labeller takes nothing but the file's rest: sending and deleting stay off
    EXPECT_TRUE(Items(inPrinter).isEmpty());
    Select(available, "DejaVu Sans\tBold", true, "DejaVuSans-Bold.ttf");
    EXPECT_FALSE(Enabled(d, Dialog::kSend));
    EXPECT_FALSE(Enabled(d, Dialog::kDeleteAll));
  });
  ASSERT_FALSE(progressSeen.isEmpty());
  EXPECT_TRUE(progressSeen.endsWith("[ 759720 ] bytes")) << progressSeen.toStdString();
  EXPECT_TRUE(after.contains("DejaVuSans.ttf")) << after.toStdString();
  ASSERT_EQ(answers.ShownSoFar().size(), 2u);
  EXPECT_EQ(answers.ShownSoFar()[1].name, "FONTCUTSHORT");
  EXPECT_EQ(answers.ShownSoFar()[1].title, "ALARM");
  EXPECT_EQ(answers.ShownSoFar()[1].text,
            "The download was cancelled: the font was not downloaded. The labeller waits for the rest of the file "
            "and prints again only after it has been switched off and on.");
  // Cancel was heard as the progress showed `sent`: the file's first `sent` bytes went, then
  // nothing until the marker written here after the dialog closed
  const QString sentWord = progressSeen.section("DejaVuSans.ttf  - ", 1).section(' ', 0, 0);
  const std::size_t sent = sentWord.toULongLong();
  ASSERT_GT(sent, 0u) << progressSeen.toStdString();
  EXPECT_EQ(sent % kRs485FontPieceBytes, 0u);
  EXPECT_LT(sent, FileBytes(kSans).size());
  const std::string marker = "after the dialog";
  ASSERT_TRUE(WriteOnTheLine(marker));
  ASSERT_TRUE(testsupport::Eventually([&] { return peer.Received().ends_with(marker); }));
  const std::string header =
      "\x1b"
      "F,1,\"DejaVuSans.ttf\"," +
      std::to_string(FileBytes(kSans).size()) + "\r";
  const std::string cut = FileBytes(kSans).substr(0, sent);
  EXPECT_TRUE(peer.Received().ends_with(header + cut + marker));
  // the labeller still reads it all as the file
  const testsupport::LabellerModel m = peer.Model();
  ASSERT_EQ(m.downloads.size(), 1u);
  EXPECT_TRUE(m.downloads[0].second == cut + marker);
  EXPECT_TRUE(m.fonts.empty());
}

// A write that fails inside a file (the labeller went off the line) leaves the labeller where
// a Cancel there does: the dialog stops as it does after that Cancel, and the port is held back.
TEST_F(Rs485FontsDialogTest, AFailedWriteInsideAFileIsTakenAsTheCancelThereIs) {
  Setup(u"nd F tt");
  testsupport::ModalBoxAnswers answers({{"SENDFONTS", true}, {"FONTCUTSHORT", true}, {"FONTRESTAWAITED", false}});
  bool hungUp = false;
  WithDialog([&](QDialog* d) {
    auto* available = d->findChild<QListWidget*>(QString::number(Dialog::kAvailable));
    auto* progress = d->findChild<QLabel*>(QString::number(Dialog::kProgress));
    Select(available, "DejaVu Sans\tNormal", true, "DejaVuSans.ttf");
    QTimer lineCut;
    QObject::connect(&lineCut, &QTimer::timeout, [&] {
      const QString text = progress->text();
      if (hungUp || !text.contains("DejaVuSans.ttf  - ") || text.contains("- 0 [")) return;
      hungUp = true;
      peer.HangUp();
    });
    lineCut.start(1);
    d->findChild<QPushButton*>(QString::number(Dialog::kSend))->click();
    lineCut.stop();
    EXPECT_TRUE(progress->text().contains("DejaVuSans.ttf")) << progress->text().toStdString();
    EXPECT_TRUE(Enabled(d, Dialog::kQuit));
    Select(available, "DejaVu Sans\tBold", true, "DejaVuSans-Bold.ttf");
    EXPECT_FALSE(Enabled(d, Dialog::kSend));
  });
  ASSERT_TRUE(hungUp);
  ASSERT_EQ(answers.ShownSoFar().size(), 2u);
  EXPECT_EQ(answers.ShownSoFar()[1].name, "FONTCUTSHORT");
  // the labeller had the header and the first part of the file
  const std::string received = peer.Received();
  const std::string header = "\x1b" "F,1,\"DejaVuSans.ttf\"," + std::to_string(FileBytes(kSans).size()) + "\r";
  const std::size_t at = received.find(header);
  ASSERT_NE(at, std::string::npos);
  const std::string part = received.substr(at + header.size());
  EXPECT_FALSE(part.empty());
  EXPECT_LT(part.size(), FileBytes(kSans).size());
  EXPECT_TRUE(FileBytes(kSans).starts_with(part));
  // a job on that port is asked about first, and No stops it
  EXPECT_EQ(Job({}), 0);
  ASSERT_EQ(answers.ShownSoFar().size(), 3u);
  EXPECT_EQ(answers.ShownSoFar()[2].name, "FONTRESTAWAITED");
}

// After a download stopped inside a file the session sends nothing to that labeller, from a
// job or the dialog opened again, until the user says it was switched off and on.
TEST_F(Rs485FontsDialogTest, AfterADownloadStoppedInsideAFileNothingGoesToTheLabellerUntilItWasSwitchedOffAndOn) {
  Setup(u"nd F tt");
  testsupport::ModalBoxAnswers answers({{"SENDFONTS", true},
                                        {"FONTCUTSHORT", true},
                                        {"FONTRESTAWAITED", false},
                                        {"FONTRESTAWAITED", false},
                                        {"FONTRESTAWAITED", true}});
  bool pressed = false;
  WithDialog([&](QDialog* d) {
    auto* progress = d->findChild<QLabel*>(QString::number(Dialog::kProgress));
    auto* cancel = d->findChild<QPushButton*>(QString::number(Dialog::kCancelDownload));
    Select(d->findChild<QListWidget*>(QString::number(Dialog::kAvailable)), "DejaVu Sans\tNormal", true,
           "DejaVuSans.ttf");
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
      const QString text = progress->text();
      if (pressed || !cancel->isVisible() || !text.contains("DejaVuSans.ttf  - ") || text.contains("- 0 [")) return;
      pressed = true;
      cancel->click();
    });
    presser.start(1);
    d->findChild<QPushButton*>(QString::number(Dialog::kSend))->click();
    presser.stop();
  });
  ASSERT_TRUE(pressed);
  const std::string cutShort = peer.Received();

  // the dialog again, answered No: it asks the labeller nothing and offers nothing
  WithDialog([&](QDialog* d) {
    EXPECT_EQ(d->findChild<QListWidget*>(QString::number(Dialog::kInPrinter))->count(), 0);
    EXPECT_FALSE(Enabled(d, Dialog::kDeleteAll));
    EXPECT_TRUE(Enabled(d, Dialog::kQuit));
  });
  // a job, answered No: it fails and writes nothing
  EXPECT_EQ(Job({}), 0);
  // nor do the engine's questions: the labeller's state, a TrueType face, a service command
  EXPECT_EQ(Function(subcode::Alarm), -1);
  const std::u16string face = u"DejaVu Sans";
  EXPECT_EQ(Function(subcode::TrueTypeFont, reinterpret_cast<PrnWord>(face.c_str())), 0);
  PRNIO_RS485SERVICE measure{rs485service::kMeasureLength, 0, 0};
  EXPECT_EQ(Function(subcode::ServiceOperation, reinterpret_cast<PrnWord>(&measure)), rs485service::kFailed);
  const std::string marker = "marker";
  ASSERT_TRUE(WriteOnTheLine(marker));
  ASSERT_TRUE(testsupport::Eventually([&] { return peer.Received().size() >= cutShort.size() + marker.size(); }));
  EXPECT_TRUE(peer.Received() == cutShort + marker);
  ASSERT_EQ(answers.ShownSoFar().size(), 4u);
  const std::string question =
      "A font download to the labeller on this port stopped inside the file, so the labeller takes whatever it "
      "receives now as the rest of that file. Nothing is sent to it until it has been switched off and on. Has "
      "it been switched off and on since then?";
  for (std::size_t i : {2u, 3u}) {
    EXPECT_EQ(answers.ShownSoFar()[i].name, "FONTRESTAWAITED");
    EXPECT_EQ(answers.ShownSoFar()[i].text, question);
  }
  EXPECT_EQ(answers.ShownSoFar()[3].title, "ALARM");

  // switched off and on, and said so: the job prints, and the next is not asked about
  peer.Change([](testsupport::LabellerModel& m) { m = testsupport::LabellerModel(); });
  EXPECT_EQ(Job({}), 1);
  EXPECT_EQ(Job({}), 1);
  ASSERT_TRUE(peer.WaitForPrinted(2));
  EXPECT_EQ(answers.ShownSoFar().size(), 5u);
  EXPECT_EQ(Refused(peer.Model()), "");
}

// Cancel heard as the first file ends: the second file is not begun, and the list is asked again.
TEST_F(Rs485FontsDialogTest, CancelBetweenFilesKeepsTheSentFileAndReadsTheList) {
  Setup(u"nd F tt");
  testsupport::ModalBoxAnswers answers({{"SENDFONTS", true}});
  const std::string bold = FileBytes(kSansBold);
  const QString lastPiece = "DejaVuSans-Bold.ttf  - " + QString::number(bold.size()) + " [";
  bool pressed = false;
  WithDialog([&](QDialog* d) {
    auto* available = d->findChild<QListWidget*>(QString::number(Dialog::kAvailable));
    auto* inPrinter = d->findChild<QListWidget*>(QString::number(Dialog::kInPrinter));
    auto* progress = d->findChild<QLabel*>(QString::number(Dialog::kProgress));
    auto* cancel = d->findChild<QPushButton*>(QString::number(Dialog::kCancelDownload));
    Select(available, "DejaVu Sans\tNormal", true, "DejaVuSans.ttf");
    Select(available, "DejaVu Sans\tBold", true, "DejaVuSans-Bold.ttf");
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
      if (pressed || !cancel->isVisible()) return;
      const QString text = progress->text();
      if (!text.contains(lastPiece) && !text.contains("DejaVuSans.ttf  - 0 [")) return;
      pressed = true;
      cancel->click();
    });
    presser.start(0);
    d->findChild<QPushButton*>(QString::number(Dialog::kSend))->click();
    presser.stop();
    EXPECT_EQ(Items(inPrinter), QStringList({"DejaVuSans-Bold.ttf"}));
    EXPECT_TRUE(Enabled(d, Dialog::kSend));
    EXPECT_TRUE(Enabled(d, Dialog::kDeleteAll));
  });
  ASSERT_TRUE(pressed);
  ASSERT_EQ(answers.ShownSoFar().size(), 1u);
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.downloads.size(), 1u);
  EXPECT_TRUE(m.downloads[0].second == bold);
  EXPECT_EQ(m.fonts, std::vector<std::string>({"DejaVuSans-Bold.ttf"}));
  EXPECT_EQ(peer.Received().find("F,1,\"DejaVuSans.ttf\""), std::string::npos);
  EXPECT_TRUE(peer.Received().ends_with("\x1b?NAME_FONT_TTF\r\n"));
}

}  // namespace

namespace {

TEST_F(Rs485FontsDialogTest, APortThatDoesNotOpenLeavesTheListsEmpty) {
  Setup(u"nd F tt", u"COM9");  // no such device
  testsupport::ModalBoxAnswers answers({{"ALARM", true}});
  WithDialog([&](QDialog* d) {
    EXPECT_EQ(d->findChild<QListWidget*>(QString::number(Dialog::kAvailable))->count(), 0);
    EXPECT_EQ(d->findChild<QListWidget*>(QString::number(Dialog::kInPrinter))->count(), 0);
    EXPECT_FALSE(Enabled(d, Dialog::kSend));
    EXPECT_FALSE(Enabled(d, Dialog::kDeleteAll));
  });
  ASSERT_EQ(answers.ShownSoFar().size(), 1u);
  EXPECT_EQ(answers.ShownSoFar()[0].title, "ALARM");
  EXPECT_EQ(answers.ShownSoFar()[0].text, "Printer communication error (COM9)");
  EXPECT_EQ(peer.Received(), "");
}

// The dialog speaks the session's language, its caption over the styles too; the styles
// under it are the language's words.
TEST_F(Rs485FontsDialogTest, TheDialogsWordsAreTheSessionsLanguage) {
  struct Case {
    char first, second;  // the engine's language
    const char16_t *title, *attributes, *bold;
  } cases[] = {
      {'E', 'N', u"True Type Font Setup", u"Attributes", u"Bold"},
      {'D', 'e', u"TrueType-Schriften einrichten", u"Attribute", u"Fett"},
      {'f', 'r', u"Configuration des polices TrueType", u"Attributs", u"Gras"},
      {'I', 'T', u"Impostazione dei font TrueType", u"Attributi", u"Grassetto"},
      {'S', 'P', u"Configuraci\u00F3n de fuentes TrueType", u"Atributos", u"Negrita"},
      {'p', 'o', u"Ustawienia czcionek TrueType", u"Atrybuty", u"Pogrubiona"},
  };
  Setup(u"nd F tt");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << c.second);
    label.formatValues[0] = std::uint16_t((static_cast<unsigned char>(c.second) << 8) | static_cast<unsigned char>(c.first));
    WithDialog([&](QDialog* d) {
      EXPECT_EQ(d->windowTitle().toStdU16String(), c.title);
      auto* caption = d->findChild<QLabel*>(QString::number(Dialog::kAttributesLabel));
      ASSERT_NE(caption, nullptr);
      EXPECT_EQ(caption->text().toStdU16String(), c.attributes);
      auto* available = d->findChild<QListWidget*>(QString::number(Dialog::kAvailable));
      EXPECT_FALSE(available->findItems(QString("DejaVu Sans\t") + QString::fromStdU16String(c.bold), Qt::MatchExactly)
                       .isEmpty());
    });
  }
}

}  // namespace
