// Label documents offscreen over a real start-up: new labels and their titles, saves read
// back by the label's own reader and by sqlite3, the name prompt's refusals, conversions of
// binary label files, the question before a close, automatic saving into a copy of each
// label's own and the recovery after a crash, files that open once, and the printer a
// label file takes when its own is not set up here.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

#include <QTest>

#include <algorithm>
#include <functional>
#include <future>
#include <thread>

#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/labeldialogs/print/PrintHost.h"
#include "designer/labeldialogs/print/PrintSetupDialog.h"
#include "designer/shell/DesignerAppHost.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelFileKind.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/DesignerWindows.h"
#include "engine/remote/tests/DbServerProcess.h"
#include "engine/core/sql/tests/SqlTestSupport.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/text/Codepage.h"
#include "engine/core/util/WideText.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "engine/remote/ExternProg.h"
#include "platform/file/FileIO.h"
#include "platform/pipe/PipeClient.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/label/TestDriver.h"
#include "testsupport/TestPaths.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/zpl/ZplRender.h"
#include "testsupport/barcode/Decoders.h"
#include "platform/pipe/PipeFrame.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/label/barcode/BarTypes.h"
#include "ui/tests/UiTestApp.h"
#include "designer/shell/CommandIds.h"

namespace {

namespace fs = std::filesystem;
using designer::COVNDoc;
using designer::LabelDocuments;

// Answers the modal dialogs in turn: a message box with its button, a file dialog with a file.
struct Answers {
  // started with the first answer: the application exists by then
  void Start() {
    if (timer.isActive()) return;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || queue.empty() || modal == last) return;
      // an answer waits for the kind of dialog it answers: another modal window that comes
      // first on a loaded machine does not take it
      if (!queue.front()(modal, false)) return;
      last = modal;
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.push_back(box->text().toStdU16String());
        details.push_back(box->informativeText().toStdU16String());
      }
      auto act = std::move(queue.front());
      queue.erase(queue.begin());
      act(modal, true);
    });
    timer.start();
  }
  // act(dialog, apply): whether it answers that dialog, and with apply, answering it
  void Next(std::function<bool(QWidget*, bool)> act) {
    Start();
    queue.push_back(std::move(act));
  }
  void Button(QMessageBox::StandardButton b) {
    Next([b](QWidget* w, bool apply) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (box && apply) box->button(b)->click();
      return box != nullptr;
    });
  }
  // a message box's button by its text (one of the box's own buttons)
  void Click(const std::u16string& text) {
    Next([text](QWidget* w, bool apply) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box) return false;
      const QList<QAbstractButton*> buttons = box->buttons();
      const auto it = std::find_if(buttons.begin(), buttons.end(),
                                   [&](QAbstractButton* b) { return b->text().toStdU16String() == text; });
      if (it == buttons.end()) return false;
      if (apply) (*it)->click();
      return true;
    });
  }
  void File(const fs::path& file) {
    Next([file](QWidget* w, bool apply) {
      auto* d = qobject_cast<QFileDialog*>(w);
      if (d && apply) uitest::ChooseFile(d, QString::fromStdString(file.string()));
      return d != nullptr;
    });
  }
  std::vector<std::u16string> seen;  // texts of the message boxes answered
  std::vector<std::u16string> details;  // and their further texts
  std::vector<std::function<bool(QWidget*, bool)>> queue;
  QPointer<QWidget> last;
  QTimer timer;
};

struct DocFixture : designertest::DesignerWindows {
  DocFixture() {
    setenv("XDG_STATE_HOME", (inst.tmp / "state").c_str(), 1);
    Start();
    // the program's print dialogs answer the labels' print questions
    dialogHost = std::make_unique<designer::DialogHost>(*state);
    printing = std::make_unique<designer::print::PrintHost>(*dialogHost);
    designer::print::InstallPrintHost(*docs, *printing);
    frame->resize(900, 700);
    frame->show();
    // a dialog no test step answers is closed after a while, and the test fails
    watchdog.setInterval(3000);
    QObject::connect(&watchdog, &QTimer::timeout, &watchdog, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // only a dialog still open after several looks with no answer waiting for it: on a
      // loaded machine an answer taken may need more than one look to close its dialog. An
      // answer for another kind of dialog, or a dialog answered that stays open, waits for none.
      const bool awaited = modal && !answers.queue.empty() && modal != answers.last && answers.queue.front()(modal, false);
      looksOpen = modal && modal == lastModal && !awaited ? looksOpen + 1 : 0;
      const bool stuck = looksOpen >= 3;
      lastModal = modal;
      if (stuck) looksOpen = 0;
      if (stuck) {
        ADD_FAILURE() << "unanswered dialog: " << modal->metaObject()->className();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) ADD_FAILURE() << box->text().toStdString();
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
      }
    });
    watchdog.start();
  }
  ~DocFixture() override {
    Stop();
    printing.reset();
  }
  std::u16string Text(int n) const { return state->language->Text(n); }
  // Automatic saving at every tick, the copies in a label folder of the test's own.
  fs::path UseAutomaticSaving() {
    const fs::path labels = inst.tmp / "labels";
    fs::create_directories(labels);
    const std::u16string folder = plat::WideFromPath(labels);
    ovn::CopyStringW(state->setup.Data().LabelDirectory, folder.c_str(), static_cast<int>(std::size(state->setup.Data().LabelDirectory)));
    state->setup.Data().AutoSaveInterval = 1;
    return labels;
  }
  // The real command pipe with the designer's host of other programs' calls; the label
  // folder is the test's folder (clients reach no other).
  // With `ownRuntime` off the runtime folder the test set stays (a database server's pipe
  // lies there too).
  designer::DesignerAppHost* OpenClientPipe(bool ownRuntime = true) {
    if (ownRuntime) {
      fs::create_directories(inst.tmp / "run");
      fs::permissions(inst.tmp / "run", fs::perms::owner_all);
      setenv("XDG_RUNTIME_DIR", (inst.tmp / "run").c_str(), 1);
    }
    designer::OpenCommandPipe(*state);
    EXPECT_TRUE(state->commandPipe && state->commandPipe->IsPipeServing());
    const std::u16string folder = plat::WideFromPath(inst.tmp.path());
    ovn::CopyStringW(state->setup.Data().LabelDirectory, folder.c_str(), kSetupPathTextChars);
    return new designer::DesignerAppHost(*docs);
  }
  // A saved label with one text field for a client to open; no window left open.
  fs::path SaveClientLabel() {
    COVNDoc* made = docs->NewDocument();
    AddText(made, u"Remote", RECT{50, 50, 300, 120});
    const fs::path file = inst.tmp / "remote.lbld";
    answers.File(file);
    EXPECT_TRUE(docs->SaveLabel(designer::kSave));
    docs->CloseDocument(made);
    QApplication::processEvents();
    return file;
  }
  // A request (or with `command` a command, answered "1" when done) of a client on its own
  // thread, answered while this thread serves events.
  std::string Ask(const std::string& request, bool command = false) {
    const std::string pipe = state->commandPipe->PipeName();
    auto result = std::async(std::launch::async, [pipe, request, command] {
      auto client = plat::PipeClient::Connect(pipe, std::chrono::milliseconds(5000));
      std::string answer;
      if (!client) return std::string("<no connection>");
      if (command) return std::string(client->SendCommand(request) == 0 ? "1" : "0");
      client->Request(request, answer);
      return answer;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                30000));
    return result.get();
  }
  // The program dies: the label windows go without a close, and a new run's windows start.
  void Crash() {
    delete docs;
    docs = new LabelDocuments(*frame, *state, profile);
    designer::print::InstallPrintHost(*docs, *printing);
  }
  // A text field at the box, added as a user edit.
  CField* AddText(COVNDoc* doc, const std::u16string& name, RECT box) {
    CField* f = doc->Label()->GetNewFieldFromType(kFieldText);
    f->SetFieldName(name.c_str());
    f->Record().box = box;
    doc->Label()->AddFieldEx(f, 1, 1);
    doc->SetModifiedFlag(true);
    return f;
  }
  // The engine's description of the fields, without the ids a database file gives them.
  static std::string Fields(COVNDoc* doc) {
    std::string text = doc->Label()->LabelFieldsText(2, 0), out;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
      if (line.find("ORGAUTOID=") == std::string::npos) out += line;
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return out;
  }

  // Slot 0 prints to the printer peer on loopback.
  void PrintTo(testsupport::ZplPrinterPeer& printer) {
    PrintersOf(state->workspace)
        ->GetPrinterByIndex(0, 1)
        ->SetPort(plat::WideFromPath("IP:127.0.0.1:" + std::to_string(printer.Port())));
  }
  // A new label saved as `file`, then changed and written to its automatic-save copy: the
  // copy's path; `changed` the fields as the copy holds them.
  fs::path SavedThenChanged(const fs::path& file, std::string& changed) {
    COVNDoc* doc = docs->NewDocument();
    AddText(doc, u"Saved", RECT{50, 50, 300, 120});
    answers.File(file);
    EXPECT_TRUE(docs->SaveLabel(designer::kSave));
    AddText(doc, u"Unsaved", RECT{50, 150, 300, 220});
    changed = Fields(doc);
    doc->AutoSaveTick();
    return plat::PathFromWide(doc->AutoSaveCopy());
  }
  // The document holds what the copy held, under the file's own name, and the copy stays.
  static void ExpectTheCopy(COVNDoc* doc, const fs::path& file, const std::string& changed, const fs::path& copy) {
    EXPECT_TRUE(designer::SameLabelFile(doc->LabelPath(), plat::WideFromPath(file)));
    EXPECT_EQ(std::u16string(doc->Label()->GetLabelFileName()), doc->LabelPath());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Fields(doc), changed);
    EXPECT_TRUE(fs::exists(copy));
  }

  std::unique_ptr<designer::DialogHost> dialogHost;
  std::unique_ptr<designer::print::PrintHost> printing;
  Answers answers;
  QTimer watchdog;
  QPointer<QWidget> lastModal;
  int looksOpen = 0;
};

TEST_F(DocFixture, ANewLabelIsNumberedMarkedWhenChangedAndSavedReadsBack) {
  COVNDoc* doc = docs->NewDocument();
  ASSERT_NE(doc, nullptr);
  const std::u16string untitled = Text(engtext::IDS_UNTITLED);
  EXPECT_EQ(doc->Title().substr(0, untitled.size() + 1), untitled + u" ");
  EXPECT_EQ(docs->WindowOf(doc)->windowTitle().toStdU16String(), doc->Title());
  COVNDoc* second = docs->NewDocument();
  EXPECT_NE(second->Title(), doc->Title());
  docs->CloseDocument(second);

  AddText(doc, u"Name", RECT{50, 50, 400, 150});
  EXPECT_EQ(doc->Title().back(), u'*');
  const fs::path file = inst.tmp / "first.lbld";
  answers.File(file);
  frame->MdiArea()->setActiveSubWindow(docs->WindowOf(doc));
  ASSERT_TRUE(docs->SaveLabel(designer::kSave));
  EXPECT_EQ(doc->Title(), u"first.lbld");
  EXPECT_TRUE(fs::exists(file));
  // the file as the sqlcipher tool reads it with the label file key
  const std::string key = plat::PathFromWide(state->workspace.labelFileKey).string();
  EXPECT_EQ(sqltest::Sqlcipher(file, key, "pragma integrity_check;"), "ok\n");
  EXPECT_EQ(sqltest::Sqlcipher(file, key, "select count(*) from VERSIONS;"), "1\n");
  const std::string before = Fields(doc);
  ASSERT_TRUE(docs->CloseDocument(doc));

  // opened again through the label's own reader: the same fields
  COVNDoc* again = docs->OpenNewDocument(plat::WideFromPath(file), designer::kKindLabel, true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Fields(again), before);
  EXPECT_FALSE(again->IsModified());
  // the same file (by another spelling of its path) opens once
  const std::u16string other = plat::WideFromPath(inst.tmp / "." / "first.lbld");
  EXPECT_TRUE(docs->OpenLabelDocument(other, designer::kKindLabel));
  EXPECT_EQ(docs->Documents().size(), 1u);
}

// A label file whose versions are an endless recursive view kept its open for ever, and an
// endless trigger would keep a save: such files are refused, the designer says which file
// it did not open and goes on.
TEST_F(DocFixture, ALabelFileHoldingAViewOrATriggerIsRefused) {
  const struct {
    const char* name;
    const char* statements;
    const char16_t* reason;
  } kCases[] = {
      {"endless.lbld",
       "ALTER TABLE VERSIONS RENAME TO V0; CREATE VIEW VERSIONS AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL "
       "SELECT n + 1 FROM c) SELECT V0.* FROM V0, c;",
       u"it holds views"},
      {"grows.lbld",
       "CREATE TABLE GROWS (N INTEGER); CREATE TRIGGER grow AFTER INSERT ON FIELDS BEGIN INSERT INTO GROWS "
       "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT n FROM c; END;",
       u"it holds triggers"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    COVNDoc* doc = docs->NewDocument();
    AddText(doc, u"A", RECT{50, 50, 300, 120});
    const fs::path file = inst.tmp / c.name;
    answers.File(file);
    ASSERT_TRUE(docs->SaveLabel(designer::kSave));
    ASSERT_TRUE(docs->CloseDocument(doc));
    const std::string key = plat::PathFromWide(state->workspace.labelFileKey).string();
    int status = -1;
    const std::string out = sqltest::Sqlcipher(file, key, c.statements, &status);
    ASSERT_EQ(status, 0) << out;
    answers.seen.clear();
    answers.Button(QMessageBox::Ok);
    EXPECT_EQ(docs->OpenNewDocument(plat::WideFromPath(file), designer::kKindLabel, true), nullptr);
    // one box, naming the file and the reader's reason
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_NE(answers.seen[0].find(plat::WideFromPath(file)), std::u16string::npos);
    EXPECT_NE(answers.seen[0].find(c.reason), std::u16string::npos) << plat::Utf16ToUtf8(answers.seen[0]);
    EXPECT_TRUE(docs->Documents().empty());
  }
  EXPECT_NE(docs->NewDocument(), nullptr);
}

TEST_F(DocFixture, SaveAsWithAnotherExtensionIsRefusedAndWritesNothing) {
  COVNDoc* doc = docs->NewDocument();
  AddText(doc, u"A", RECT{50, 50, 300, 120});
  const fs::path wrong = inst.tmp / "wrong.txt";
  answers.File(wrong);
  answers.Button(QMessageBox::Ok);
  EXPECT_FALSE(docs->SaveLabel(designer::kSaveAsLabel));
  EXPECT_FALSE(fs::exists(wrong));
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_NE(answers.seen[0].find(Text(engtext::IDS_BADFILETYPEGIVEN)), std::u16string::npos);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocFixture, SaveOfAReadOnlyLabelIsRefusedWithoutADialog) {
  COVNDoc* doc = docs->NewDocument();
  AddText(doc, u"A", RECT{50, 50, 300, 120});
  const fs::path file = inst.tmp / "ro.lbld";
  answers.File(file);
  ASSERT_TRUE(docs->SaveLabel(designer::kSave));
  const auto bytes = plat::ReadFileBytes(file);
  ::chmod(file.c_str(), 0444);
  AddText(doc, u"B", RECT{50, 200, 300, 260});
  answers.Button(QMessageBox::Ok);  // the error message, no file dialog
  EXPECT_FALSE(docs->SaveLabel(designer::kSave));
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_NE(answers.seen[0].find(Text(engtext::IDS_FILEWRITEPROTECTED)), std::u16string::npos);
  EXPECT_EQ(plat::ReadFileBytes(file), bytes);
  ::chmod(file.c_str(), 0644);
}

TEST_F(DocFixture, ReplacingAnotherFileThatFailsLeavesItWhole) {
  COVNDoc* doc = docs->NewDocument();
  AddText(doc, u"A", RECT{50, 50, 300, 120});
  const fs::path keep = inst.tmp.Write("keep.lbld", "not a label, and it stays");
  // a label the reader would refuse (no size) is never written
  doc->Label()->Record().width = 0;
  answers.File(keep);
  answers.Button(QMessageBox::Ok);  // replace it?
  answers.Button(QMessageBox::Ok);  // not saved, and why
  EXPECT_FALSE(docs->SaveLabel(designer::kSaveAsLabel));
  ASSERT_EQ(answers.seen.size(), 2u);
  EXPECT_NE(answers.seen[1].find(plat::WideFromPath(keep)), std::u16string::npos);
  EXPECT_EQ(testsupport::ReadAll(keep), "not a label, and it stays");
  EXPECT_TRUE(doc->IsModified());
  for (const auto& e : fs::directory_iterator(inst.tmp.path()))
    EXPECT_EQ(e.path().filename().string().rfind(".keep.lbld.tmp", 0), std::string::npos) << e.path();
}

TEST_F(DocFixture, ABinaryLabelIsConvertedAndTheOldFileSetAsideOnlyAfterwards) {
  auto makeBinary = [&](const fs::path& path) {
    COVNDoc* doc = docs->NewDocument();
    AddText(doc, u"Old", RECT{50, 50, 300, 120});
    ASSERT_EQ(doc->Label()->FileIO().SaveLabelToFile(plat::WideFromPath(path).c_str(), 1), 0);
    docs->CloseDocument(doc, true);
  };
  const fs::path x = inst.tmp / "x.lblu";
  makeBinary(x);
  COVNDoc* doc = docs->OpenNewDocument(plat::WideFromPath(x), designer::kKindLabel, true);
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->DatabaseForm());
  const std::string fields = Fields(doc);
  answers.Button(QMessageBox::Yes);  // convert
  ASSERT_TRUE(docs->SaveLabel(designer::kSave));
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_TRUE(fs::exists(inst.tmp / "x.lbld"));
  EXPECT_TRUE(fs::exists(inst.tmp / "x.lblu.converted"));
  EXPECT_FALSE(fs::exists(x));
  EXPECT_EQ(doc->Title(), u"x.lbld");
  docs->CloseDocument(doc, true);
  COVNDoc* back = docs->OpenNewDocument(plat::WideFromPath(inst.tmp / "x.lbld"), designer::kKindLabel, true);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Fields(back), fields);
  docs->CloseDocument(back, true);

  // a second label of that name
  makeBinary(x);
  doc = docs->OpenNewDocument(plat::WideFromPath(x), designer::kKindLabel, true);
  answers.Button(QMessageBox::Yes);
  ASSERT_TRUE(docs->SaveLabel(designer::kSave));
  EXPECT_TRUE(fs::exists(inst.tmp / "x - (1).lbld"));
  EXPECT_TRUE(fs::exists(inst.tmp / "x - (1).converted"));

  const auto names = designer::MakeConversionNames(u"/a/t.lbtu");
  EXPECT_EQ(names.newName, u"/a/t.lbtd");
  EXPECT_EQ(names.asideName, u"/a/t.lbtu.converted");
}

TEST_F(DocFixture, AModifiedLabelAsksYesNoOrCancelAlsoUnderTheEditLock) {
  for (bool lock : {false, true}) {
    state->editLock = lock;
    COVNDoc* doc = docs->NewDocument();
    AddText(doc, u"A", RECT{50, 50, 300, 120});
    answers.Button(QMessageBox::Cancel);
    EXPECT_FALSE(docs->CloseDocument(doc));
    ASSERT_EQ(docs->Documents().size(), 1u);
    answers.Button(QMessageBox::No);
    EXPECT_TRUE(docs->CloseDocument(doc));
    QApplication::processEvents();
    EXPECT_TRUE(docs->Documents().empty());
  }
  state->editLock = false;
  EXPECT_EQ(answers.seen.size(), 4u);
}

TEST_F(DocFixture, AutomaticSavingWritesACopyOfItsOwnPerLabelThatACloseRemoves) {
  const fs::path labels = UseAutomaticSaving();
  COVNDoc* a = docs->NewDocument();
  COVNDoc* b = docs->NewDocument();
  EXPECT_FALSE(a->Recovered());
  a->AutoSaveTick();
  EXPECT_EQ(a->AutoSaveCopy(), u"");  // an unchanged label is not written
  AddText(a, u"A", RECT{50, 50, 300, 120});
  AddText(b, u"B", RECT{50, 50, 300, 120});
  a->AutoSaveTick();
  b->AutoSaveTick();
  const fs::path copy = plat::PathFromWide(a->AutoSaveCopy());
  ASSERT_FALSE(copy.empty());
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_EQ(copy.parent_path(), labels);
  EXPECT_NE(a->AutoSaveCopy(), b->AutoSaveCopy());
  EXPECT_EQ(a->Title().back(), u'*');
  // the copy reads as a label
  CLabel probe(nullptr, state->app.get(), &state->workspace, &state->setup);
  int unicode = 1;
  EXPECT_EQ(probe.FileIO().OpenLabel(plat::WideFromPath(copy).c_str(), unicode, nullptr, 1), 1);
  EXPECT_EQ(probe.GetNoFields(), 1);
  answers.Button(QMessageBox::No);
  EXPECT_TRUE(docs->CloseDocument(a));
  QApplication::processEvents();
  EXPECT_FALSE(fs::exists(copy));
}

// The program dies twice before the unnamed label is saved: it comes back both times.
TEST_F(DocFixture, AnUnnamedLabelComesBackAfterEveryCrashUntilItIsSaved) {
  const fs::path labels = UseAutomaticSaving();
  COVNDoc* doc = docs->NewDocument();
  AddText(doc, u"Kept", RECT{50, 50, 300, 120});
  const std::string fields = Fields(doc);
  doc->AutoSaveTick();
  const fs::path copy = plat::PathFromWide(doc->AutoSaveCopy());
  ASSERT_TRUE(fs::exists(copy));
  for (int crash = 0; crash < 2; ++crash) {
    Crash();
    docs->OfferRecovery();
    QApplication::processEvents();
    ASSERT_EQ(docs->Documents().size(), 1u) << crash;
    doc = docs->Documents().front();
    EXPECT_TRUE(doc->Recovered());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->LabelPath().empty());
    EXPECT_EQ(Fields(doc), fields);
    EXPECT_TRUE(fs::exists(copy));
  }
  // the save takes the copy's place
  answers.File(labels / "kept.lbld");
  ASSERT_TRUE(docs->SaveLabel(designer::kSave));
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_FALSE(doc->IsModified());
}

// A saved label changed and then lost twice: its file offers the newer copy, which comes
// back under the label's own name; declining removes the copy.
TEST_F(DocFixture, ALabelsNewerCopyIsOfferedAfterACrashAndKeepsItsPath) {
  const fs::path labels = UseAutomaticSaving();
  const fs::path file = labels / "box.lbld";
  std::string changed;
  const fs::path copy = labels / "box.TMP";
  ASSERT_EQ(SavedThenChanged(file, changed), copy);
  COVNDoc* doc = nullptr;
  for (int crash = 0; crash < 2; ++crash) {
    Crash();
    answers.Button(QMessageBox::Yes);
    docs->OfferRecovery();
    QApplication::processEvents();
    ASSERT_EQ(docs->Documents().size(), 1u) << crash;
    doc = docs->Documents().front();
    ExpectTheCopy(doc, file, changed, copy);
  }
  ASSERT_TRUE(docs->SaveLabel(designer::kSave));
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_FALSE(doc->IsModified());

  // changed once more, lost, and the copy declined: the file as saved, no copy
  AddText(doc, u"Declined", RECT{50, 250, 300, 320});
  doc->AutoSaveTick();
  ASSERT_TRUE(fs::exists(copy));
  Crash();
  answers.Button(QMessageBox::No);
  docs->OfferRecovery();
  QApplication::processEvents();
  ASSERT_EQ(docs->Documents().size(), 1u);
  doc = docs->Documents().front();
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(Fields(doc), changed);
  EXPECT_FALSE(fs::exists(copy));
}

// A client opens a label whose newer copy a lost run left: no one is asked, the label comes
// as the copy holds it under the file's own name, and the copy stays until a save.
TEST_F(DocFixture, AClientsOpenTakesALabelsNewerCopyWithoutAQuestion) {
  UseAutomaticSaving();
  const fs::path file = inst.tmp / "remote.lbld";
  std::string changed;
  const fs::path copy = SavedThenChanged(file, changed);
  ASSERT_TRUE(fs::exists(copy));
  fs::last_write_time(copy, fs::last_write_time(file) + std::chrono::seconds(5));
  Crash();

  OpenClientPipe();
  const std::size_t questions = answers.seen.size();
  ASSERT_EQ(Ask("LABEL " + file.string()).substr(0, 1), "1");
  ASSERT_EQ(docs->Documents().size(), 1u);
  COVNDoc* doc = docs->Active();
  EXPECT_EQ(answers.seen.size(), questions);
  EXPECT_TRUE(doc->OpenedForClient());
  ExpectTheCopy(doc, file, changed, copy);
  ASSERT_TRUE(docs->SaveLabel(designer::kSave));
  EXPECT_FALSE(fs::exists(copy));
}

// A client on the real command pipe: its requests run on the main thread, between dialogs.
TEST_F(DocFixture, AClientsRequestsRunOnTheMainThreadAndWaitForDialogs) {
  auto* host = OpenClientPipe();
  const fs::path file = SaveClientLabel();
  auto ask = [this](const std::string& request) { return Ask(request); };
  EXPECT_EQ(ask("LABEL " + file.string()).substr(0, 1), "1");
  ASSERT_EQ(docs->Documents().size(), 1u);
  EXPECT_TRUE(docs->Active()->OpenedForClient());
  EXPECT_TRUE(designer::SameLabelFile(docs->Active()->LabelPath(), plat::WideFromPath(file)));
  // the same file again: LABEL closes the client's label and opens the file anew, one
  // document all the same
  ask("LABEL " + file.string());
  QTest::qWait(50);
  EXPECT_EQ(docs->Documents().size(), 1u);

  // while the main thread is busy the call waits, and past its limit it is refused
  bool busy = true;
  host->SetBusyProbe([&] { return busy; });
  host->SetBusyLimit(std::chrono::milliseconds(300));
  const int runBefore = host->CallsRun();
  ask("GETLABELNAME");
  EXPECT_EQ(host->CallsRefused(), 1);
  EXPECT_EQ(host->CallsRun(), runBefore);
  host->SetBusyLimit(std::chrono::milliseconds(10000));
  QTimer::singleShot(300, [&] { busy = false; });
  const std::string name = ask("GETLABELNAME");
  EXPECT_EQ(host->CallsRun(), runBefore + 1);
  EXPECT_NE(name.find("remote.lbld"), std::string::npos) << name;
}

// The print command on a label bound to the ZPL driver at a loopback printer: one format comes.
// A client prints its label through the designer and moves its file.
TEST_F(DocFixture, AClientPrintsItsLabelAndMovesItsFile) {
  testsupport::ZplPrinterPeer printer;
  PrintTo(printer);
  OpenClientPipe();
  const fs::path file = SaveClientLabel();
  auto ask = [this](const std::string& request) { return Ask(request); };
  ASSERT_EQ(ask("LABEL " + file.string()).substr(0, 1), "1");
  ASSERT_EQ(docs->Documents().size(), 1u);
  COVNDoc* client = docs->Active();
  ASSERT_NE(client, nullptr);

  // PRINT 3: the client's label three times on its printer
  EXPECT_EQ(Ask("PRINT 3", true), "1");
  const std::string stream = printer.WaitFor(1 << 20, 5000);
  const auto formats = testsupport::ZplFormats(stream);
  EXPECT_TRUE(formats.size() == 3u || (formats.size() == 1u && stream.find("^PQ3") != std::string::npos)) << stream;

  // RENAMELABEL: equal names and an existing target answer 0 and leave the document's name;
  // a free name moves the file and the document follows
  const std::u16string before = client->LabelPath();
  EXPECT_EQ(ask("RENAMELABEL remote.lbld remote.lbld").substr(0, 1), "0");
  inst.tmp.Write("taken.lbld", "other");
  EXPECT_EQ(ask("RENAMELABEL remote.lbld taken.lbld").substr(0, 1), "0");
  EXPECT_EQ(client->LabelPath(), before);
  EXPECT_EQ(designertest::ReadFile(inst.tmp / "taken.lbld"), "other");
  EXPECT_EQ(ask("RENAMELABEL remote.lbld moved.lbld").substr(0, 1), "1");
  EXPECT_TRUE(designer::SameLabelFile(client->LabelPath(), plat::WideFromPath(inst.tmp / "moved.lbld")));
  EXPECT_EQ(client->Title(), u"moved.lbld*");
  EXPECT_FALSE(fs::exists(file));

  // without a label PRINT is still answered (the pipe answers every command "1") and
  // nothing goes to the printer
  docs->CloseDocument(client, true);
  QApplication::processEvents();
  ASSERT_TRUE(docs->Documents().empty());
  EXPECT_EQ(Ask("PRINT 1", true), "1");
  EXPECT_EQ(printer.WaitFor(stream.size() + 1, 500).size(), stream.size());
}

// A Python client, written from the pipe's frame rule alone, opens a label, prints it three
// times and closes it: the ZPL printer peer prints 3 labels, the stream renders in the Node
// renderer and its barcode reads back in zxing-cpp.
TEST_F(DocFixture, APythonClientOpensPrintsThreeLabelsAndClosesIt) {
  testsupport::ZplPrinterPeer printer;
  PrintTo(printer);
  OpenClientPipe();
  COVNDoc* made = docs->NewDocument();
  made->Label()->Record().width = 500;
  made->Label()->Record().height = 300;
  made->Label()->NewLabelSizeExEx(1, 0, 0);
  auto* bar = static_cast<CFld1DBar*>(made->Label()->GetNewFieldFromType(kFieldBarcode));
  bar->SetFieldName(u"Code");
  bar->SetBarType(WORD(bartypes::kCode128));
  bar->SetFieldContent(u"ORV3", u"");
  bar->Bar().barHeight = 120;
  bar->Record().box = RECT{60, 60, 440, 220};
  made->Label()->AddFieldEx(bar, 1, 1);
  made->SetModifiedFlag(true);
  const fs::path file = inst.tmp / "three.lbld";
  answers.File(file);
  ASSERT_TRUE(docs->SaveLabel(designer::kSave));
  docs->CloseDocument(made);
  QApplication::processEvents();
  ASSERT_TRUE(docs->Documents().empty());

  // each step waits for its answer: a command is "0" + text, a request "1" + text
  auto step = [](char kind, const std::string& text) {
    std::string hex;
    char digits[3];
    for (unsigned char ch : std::string(1, kind) + text + std::string(1, '\0')) {
      std::snprintf(digits, sizeof digits, "%02x", ch);
      hex += digits;
    }
    return " r:" + hex;
  };
  const std::optional<fs::path> socket = plat::PipeSocketPath(state->commandPipe->PipeName());
  ASSERT_TRUE(socket);
  const std::string line = "/usr/bin/python3 " + testsupport::SourceDir() + "/platform/tests/pipe_client.py " +
                           testsupport::ShellQuote(socket->string()) + step('1', "LABEL " + file.string()) +
                           step('0', "PRINT 3") + step('0', "UNLOADLABEL") + " </dev/null";
  int status = -1;
  auto client = std::async(std::launch::async, [&] { return testsupport::RunCommand(line, &status); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                              30000));
  const std::string out = client.get();
  EXPECT_EQ(status, 0) << out;
  // the label opened ("1" and its zero byte), then both commands were done
  EXPECT_EQ(out.substr(0, 4), "3100") << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
  ASSERT_TRUE(QTest::qWaitFor([&] { return docs->Documents().empty(); }, 5000));

  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(printer.RefusalText(), "");
  int labels = 0;
  for (const auto& format : printer.Printed()) labels += format.quantity;
  EXPECT_EQ(labels, 3);
  const auto formats = testsupport::ZplFormats(printer.Received());
  ASSERT_FALSE(formats.empty());
  const testsupport::ZplRendering picture = testsupport::RenderZpl(formats.back(), 50, 30, 8);
  ASSERT_TRUE(picture.ok) << picture.error;
  testsupport::ZxingOptions options;
  options.formats = "Code128";
  const testsupport::Decoded read = testsupport::ReadWithZxing(picture.image.WithMargin(20), options);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.text, "ORV3");
}

// Exiting while the user edits a label for a client: database server 1 hears that the
// editing ended, and the program keeps running with the label.
TEST_F(DocFixture, ExitWhileAClientsLabelIsEditedTellsDatabaseServerOneAndGoesOn) {
  testsupport::RuntimeFolder runtime;
  OpenClientPipe(false);
  remotetest::DbServerProcess server(runtime, "LabelServer_LabelData", R"([{"Name": "Anna"}])");
  ASSERT_TRUE(server.ready);
  const fs::path file = SaveClientLabel();
  ASSERT_EQ(Ask("LABEL " + file.string()).substr(0, 1), "1");
  EXPECT_EQ(Ask("EDIT", true), "1");
  ASSERT_EQ(docs->Documents().size(), 1u);
  EXPECT_TRUE(docs->Documents().front()->EditedForClient());
  EXPECT_FALSE(frame->close());
  EXPECT_TRUE(frame->isVisible());
  ASSERT_EQ(docs->Documents().size(), 1u);
  const auto lines = server.Lines(2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "REQ __EditLabelFinished"), lines.end())
      << ::testing::PrintToString(lines);
}

// A client's menu command reaches the main window's command map after the request has
// returned, and the command's rule decides: no label or the edit lock keeps a save from
// running; a number outside the client's list reaches nothing.
TEST_F(DocFixture, AClientsMenuCommandRunsThroughTheCommandMapAndItsRules) {
  OpenClientPipe();
  int redraws = 0, saves = 0;
  frame->SetHandler(designer::cmd::kRedrawLabel, [&] { ++redraws; });
  frame->SetHandler(designer::cmd::kSave, [&] { ++saves; });
  auto menu = [this](int id) {
    Ask("MENUCMD " + std::to_string(id));
    QTest::qWait(50);
  };
  menu(designer::cmd::kRedrawLabel);
  EXPECT_EQ(redraws, 1);
  menu(designer::cmd::kSaveInternal);
  EXPECT_EQ(saves, 0);  // no label: U1 keeps it disabled
  docs->NewDocument();
  menu(designer::cmd::kSaveInternal);
  EXPECT_EQ(saves, 1);
  menu(designer::cmd::kSave);  // a ribbon number is not among a client's
  EXPECT_EQ(saves, 1);
  state->editLock = true;
  frame->StateChanged();
  menu(designer::cmd::kSaveInternal);
  EXPECT_EQ(saves, 1);
  menu(designer::cmd::kRedrawLabel);  // no rule: it runs under the lock too
  EXPECT_EQ(redraws, 2);
}

// The printer configuration listings a client asks for: one entry per slot, 100 in all,
// undefined slots as empty brackets, then an empty answer.
TEST_F(DocFixture, TheConfigurationListingsGiveAHundredEntriesThenNothing) {
  OpenClientPipe();
  for (const std::string word : {"ENUMCONFIGDATA", "EXENUMCONFIGDATA"}) {
    SCOPED_TRACE(word);
    const std::string empty = word == "ENUMCONFIGDATA" ? "[][][]" : "[][][][]";
    const std::string first = Ask(word + " 1");
    EXPECT_EQ(first.substr(0, 16), "[FILE:][DrvZpl][") << first;
    int entries = 1, undefined = 0;
    for (std::string next = Ask(word + " 0"); !next.empty() && next[0] && entries < 200; next = Ask(word + " 0")) {
      ++entries;
      if (next.substr(0, next.find('\0')) == empty) ++undefined;
    }
    EXPECT_EQ(entries, 100);
    EXPECT_EQ(undefined, 99);
  }
}

TEST_F(DocFixture, TheStatusBarNamesTheActiveLabelsPrinterAndTheViewsRotation) {
  COVNDoc* doc = docs->NewDocument();
  ASSERT_NE(doc, nullptr);
  const QString text = frame->StatusPane(designer::CMainFrame::kStatusText)->text();
  EXPECT_TRUE(text.endsWith(" - DrvZpl - FILE:")) << text.toStdString();
  EXPECT_FALSE(text.startsWith(" - ")) << text.toStdString();
  doc->View()->SetViewRotation(1);
  docs->ActiveChanged();
  EXPECT_TRUE(frame->StatusPane(designer::CMainFrame::kStatusRotation)->text().contains("90"));
}

TEST_F(DocFixture, PrintSendsTheLabelToItsPrinter) {
  testsupport::ZplPrinterPeer printer;
  PrintTo(printer);
  COVNDoc* doc = docs->NewDocument();
  ASSERT_NE(doc, nullptr);
  CField* f = AddText(doc, u"Text", RECT{50, 50, 400, 150});
  f->SetFieldContent(u"HELLO", u"");
  frame->MdiArea()->setActiveSubWindow(docs->WindowOf(doc));
  frame->StateChanged();
  int dialogs = 0;
  printing->onPrintDialog = [&dialogs](designer::print::CDlgPrintSetup& dialog) {
    ++dialogs;
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
  };
  EXPECT_TRUE(frame->Execute(designer::cmd::kPrint));
  EXPECT_EQ(dialogs, 1);
  const std::string stream = printer.WaitFor(1 << 20, 5000);
  EXPECT_EQ(testsupport::ZplFormats(stream).size(), 1u) << stream;
  // the TrueType text goes as a picture at its place
  EXPECT_NE(stream.find("^FO"), std::string::npos) << stream;
}

// The driver is asked for its service item once per printer: selections and other state
// changes take the answer kept; another printer asks again, and each document keeps its own.
TEST_F(DocFixture, TheDriversServiceItemIsAskedOncePerPrinterOfEachDocument) {
  designer::COVNDoc* doc = docs->NewDocument();
  ASSERT_NE(doc, nullptr);
  CLabel* label = doc->Label();
  ILabelDriver* real = label->GetDriver();
  testsupport::TestDriver driver;
  driver.handlers[subcode::AddMenu] = [](char16_t*, std::intptr_t menu) {
    if (IDriverMenu* m = DriverWindowOf<IDriverMenu>(menu)) m->Append(kDriverServiceItem, u"Service");
    return 0;
  };
  label->SetDriver(&driver);
  auto asked = [&driver] {
    return std::count_if(driver.calls.begin(), driver.calls.end(),
                         [](const auto& call) { return call.first == subcode::AddMenu; });
  };
  auto serviceEnabled = [this] { return frame->Action(designer::cmd::kDriverService)->isEnabled(); };
  for (int i = 0; i < 4; ++i) frame->StateChanged();
  EXPECT_EQ(asked(), 1);
  EXPECT_TRUE(serviceEnabled());

  label->Record().printerNumber = static_cast<std::uint8_t>(label->Record().printerNumber + 1);
  frame->StateChanged();
  frame->StateChanged();
  EXPECT_EQ(asked(), 2);

  // the second label's driver adds nothing; back on the first, its answer stands
  designer::COVNDoc* other = docs->NewDocument();
  ASSERT_NE(other, nullptr);
  frame->StateChanged();
  EXPECT_FALSE(serviceEnabled());
  frame->MdiArea()->setActiveSubWindow(docs->WindowOf(doc));
  frame->StateChanged();
  EXPECT_TRUE(serviceEnabled());
  EXPECT_EQ(asked(), 2);
  label->SetDriver(real);
}

// A client's redraw brings the window forward and draws the label again, without hiding
// and showing the main window on the way.
TEST_F(DocFixture, AClientsRedrawRefreshesTheLabelWithoutMappingTheWindowAgain) {
  designer::COVNDoc* doc = docs->NewDocument();
  ASSERT_NE(doc, nullptr);
  int trees = 0;
  const auto fieldTree = docs->Panes().updateFieldTree;
  docs->Panes().updateFieldTree = [&trees, doc](CLabel* label) { trees += label == doc->Label(); };
  struct Mapping : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      hides += e->type() == QEvent::Hide;
      return false;
    }
  } mapping;
  frame->installEventFilter(&mapping);
  const Qt::WindowFlags flags = frame->windowFlags();
  EXPECT_TRUE(frame->Execute(designer::cmd::kRedrawLabel));
  frame->removeEventFilter(&mapping);
  EXPECT_EQ(mapping.hides, 0);
  EXPECT_EQ(frame->windowFlags(), flags);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(trees, 1);
  docs->Panes().updateFieldTree = fieldTree;
}

// A label saved on the printer of slot 0 opens in a designer whose printers differ: the
// user chooses a set-up printer with the label's driver, the label's own settings, or
// stops; each box says which printers it means.
struct PrinterChoiceFixture : DocFixture {
  // The label saved on slot 0 (DrvZpl); then slot 0 prints through DrvEpl, and with
  // `candidate` slot 3 is a DrvZpl printer of another model.
  fs::path SavedThenPrintersChanged(bool candidate) {
    COVNDoc* doc = docs->NewDocument();
    AddText(doc, u"Moved", RECT{50, 50, 300, 120});
    const fs::path file = inst.tmp / ("moved" + std::to_string(++saved) + ".lbld");
    answers.File(file);
    EXPECT_TRUE(docs->SaveLabel(designer::kSave));
    EXPECT_TRUE(docs->CloseDocument(doc, true));
    QApplication::processEvents();
    clsPrinters* printers = PrintersOf(state->workspace);
    printers->GetPrinterByIndex(0, 1)->SetDriverName(u"DrvEpl");
    if (candidate) SetUp(3, u"Shipping desk");
    answers.seen.clear();
    answers.details.clear();
    return file;
  }
  int saved = 0;
  void SetUp(int slot, const std::u16string& description) {
    clsPrinterConfig* p = PrintersOf(state->workspace)->GetPrinterByIndex(slot, 1);
    p->SetIndex(slot);
    p->SetDriverName(u"DrvZpl");
    p->SetDriverParameters(u"110XI4-8");
    p->SetPrinterDescription(description);
    p->SetPort(u"FILE:");
  }
  COVNDoc* Open(const fs::path& file) {
    return docs->OpenNewDocument(plat::WideFromPath(file), designer::kKindLabel, true);
  }
  static bool Has(const std::u16string& text, const std::u16string& part) { return text.find(part) != std::u16string::npos; }
  // The label opened with its fields on the DrvZpl printer of that slot, the one the
  // status bar names.
  void ExpectOpenedOn(COVNDoc* doc, int slot, const std::string& port) {
    ASSERT_NE(doc, nullptr);
    const clsPrinterConfig* c = doc->Label()->GetPrinterConfig();
    EXPECT_EQ(c ? c->GetIndex() : -1, slot);
    EXPECT_EQ(doc->Label()->Record().printerNumber, slot);
    EXPECT_EQ(std::u16string(doc->Label()->Record().printerName), u"DrvZpl");
    EXPECT_NE(Fields(doc).find("Moved"), std::string::npos);
    const QString status = frame->StatusPane(designer::CMainFrame::kStatusText)->text();
    EXPECT_TRUE(status.contains(QString::fromStdString(" - DrvZpl - " + port))) << status.toStdString();
  }
  void ExpectNotOpened(COVNDoc* doc) {
    EXPECT_EQ(doc, nullptr);
    EXPECT_TRUE(docs->Documents().empty());
  }
  // The printers as the fixture starts them: slot 0 only.
  void RestorePrinters(int added) {
    QApplication::processEvents();
    PrintersOf(state->workspace)->GetPrinterByIndex(added, 1)->Clear();
    PrintersOf(state->workspace)->GetPrinterByIndex(0, 1)->SetDriverName(u"DrvZpl");
  }
};

TEST_F(PrinterChoiceFixture, ASetUpPrinterWithTheLabelsDriverIsOfferedAndTakenOrTheOpenStops) {
  const std::u16string use = Text(engtext::IDS_LABELPRINTER_USECANDIDATE);
  const std::u16string keep = Text(engtext::IDS_LABELPRINTER_KEEPFILE);
  const std::u16string cancel = Text(engtext::IDS_CANCEL);
  const struct {
    const char* name;
    std::vector<std::u16string> buttons;  // the printer question's, then the confirmation's
    bool opens;
    std::u16string confirmation;  // the second box's text
  } kCases[] = {
      {"use the set-up printer", {use, u"OK"}, true, Text(engtext::IDS_CHANGEPRINTERSETUP)},
      {"keep the file's settings", {keep, u"OK"}, true, Text(engtext::IDS_ADD)},
      {"use it, then stop", {use, u"Cancel"}, false, Text(engtext::IDS_CHANGEPRINTERSETUP)},
      {"stop at once", {cancel}, false, {}},
  };
  printing->onPrintDialog = [](designer::print::CDlgPrintSetup& dialog) {
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = SavedThenPrintersChanged(true);
    // the set-up printer prints to a printer on loopback
    testsupport::ZplPrinterPeer printer;
    PrintersOf(state->workspace)
        ->GetPrinterByIndex(3, 1)
        ->SetPort(plat::WideFromPath("IP:127.0.0.1:" + std::to_string(printer.Port())));
    for (const std::u16string& b : c.buttons) answers.Click(b);
    COVNDoc* doc = Open(file);
    // a stop chosen by the user adds no error box of its own
    ASSERT_EQ(answers.seen.size(), c.buttons.size());
    EXPECT_TRUE(answers.queue.empty());
    EXPECT_EQ(answers.seen[0], Text(engtext::IDS_NOPRINTERFOUNDFORLABEL));
    // the file's printer and the set-up one, by the names the user knows them by
    EXPECT_TRUE(Has(answers.details[0], u"DrvZpl")) << plat::Utf16ToUtf8(answers.details[0]);
    EXPECT_TRUE(Has(answers.details[0], u"Shipping desk (IP:127.0.0.1:")) << plat::Utf16ToUtf8(answers.details[0]);
    if (c.buttons.size() > 1) {
      EXPECT_EQ(answers.seen[1], c.confirmation);
      EXPECT_TRUE(Has(answers.details[1], c.buttons[0] == use ? u"Shipping desk" : u"DrvZpl"))
          << plat::Utf16ToUtf8(answers.details[1]);
    }
    if (c.opens) {
      ExpectOpenedOn(doc, 3, "IP:127.0.0.1:");
      if (doc) {
        // and it prints there
        frame->MdiArea()->setActiveSubWindow(docs->WindowOf(doc));
        frame->StateChanged();
        EXPECT_TRUE(frame->Execute(designer::cmd::kPrint));
        const std::string stream = printer.WaitFor(1 << 20, 5000);
        EXPECT_EQ(testsupport::ZplFormats(stream).size(), 1u) << stream;
        EXPECT_TRUE(docs->CloseDocument(doc, true));
      }
    } else {
      ExpectNotOpened(doc);
    }
    RestorePrinters(3);
  }
}

TEST_F(PrinterChoiceFixture, WithoutAPrinterForTheLabelsDriverTheUserReadsWhyAndMaySetOneUp) {
  const std::u16string keep = Text(engtext::IDS_LABELPRINTER_KEEPFILE);
  const std::u16string setUp = Text(engtext::IDS_DEFINENEWPRINTER);
  const std::u16string cancel = Text(engtext::IDS_CANCEL);
  const std::u16string why = Text(engtext::IDS_NOPRINTERFOUNDFORLABEL);
  const struct {
    const char* name;
    std::u16string answer;  // at the box that no set-up printer serves the label
    bool setUpCommand;
    bool setUpAdds;  // the set-up adds a printer with the label's driver
    bool opens;
  } kCases[] = {
      {"stopped", cancel, true, false, false},
      {"a printer set up", setUp, true, true, true},
      {"the set-up adds none", setUp, true, false, false},
      {"no set-up command", u"OK", false, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = SavedThenPrintersChanged(false);
    int setUps = 0;
    state->printerConfiguration = nullptr;
    if (c.setUpCommand)
      state->printerConfiguration = [&] {
        ++setUps;
        if (c.setUpAdds) SetUp(5, u"New ZT410");
      };
    answers.Click(keep);
    answers.Click(u"OK");
    answers.Click(c.answer);
    const bool failureBox = !c.opens && c.setUpCommand && c.answer == setUp;
    if (failureBox) answers.Button(QMessageBox::Ok);
    COVNDoc* doc = Open(file);
    EXPECT_TRUE(answers.queue.empty());
    ASSERT_EQ(answers.seen.size(), failureBox ? 4u : 3u);
    // no set-up printer has the driver: only the file's settings are offered, and said why
    EXPECT_EQ(answers.seen[0], why);
    EXPECT_TRUE(Has(answers.details[0], u"DrvZpl")) << plat::Utf16ToUtf8(answers.details[0]);
    EXPECT_EQ(answers.seen[1], Text(engtext::IDS_ADD));
    EXPECT_EQ(answers.seen[2], why);
    EXPECT_TRUE(Has(answers.details[2], u"DrvZpl")) << plat::Utf16ToUtf8(answers.details[2]);
    EXPECT_EQ(setUps, c.answer == setUp ? 1 : 0);
    if (failureBox) {
      // the open failed after the set-up: the last box says why
      EXPECT_TRUE(Has(answers.seen[3], why)) << plat::Utf16ToUtf8(answers.seen[3]);
      EXPECT_TRUE(Has(answers.seen[3], u"DrvZpl")) << plat::Utf16ToUtf8(answers.seen[3]);
    }
    if (c.opens) {
      ExpectOpenedOn(doc, 5, "FILE:");
      if (doc) EXPECT_TRUE(docs->CloseDocument(doc, true));
    } else {
      ExpectNotOpened(doc);
    }
    RestorePrinters(5);
  }
  state->printerConfiguration = nullptr;
}

// A client's open has no one to ask: the label does not open, and no box shows.
TEST_F(PrinterChoiceFixture, AClientsOpenOfSuchALabelAsksNothing) {
  const fs::path file = SavedThenPrintersChanged(true);
  EXPECT_EQ(docs->OpenNewDocument(plat::WideFromPath(file), designer::kKindLabel, true, true), nullptr);
  EXPECT_TRUE(answers.seen.empty());
  EXPECT_TRUE(docs->Documents().empty());
}

TEST(LabelFileNames, UniqueNamesAndTheSameFile) {
  testsupport::TempFolder tmp;
  const fs::path a = tmp.Write("a.lbld", "x");
  EXPECT_EQ(designer::MakeUniqueFileName(plat::WideFromPath(tmp / "b.lbld")), plat::WideFromPath(tmp / "b.lbld"));
  EXPECT_EQ(designer::MakeUniqueFileName(plat::WideFromPath(a)), plat::WideFromPath(tmp / "a - (1).lbld"));
  EXPECT_TRUE(designer::SameLabelFile(plat::WideFromPath(a), plat::WideFromPath(tmp / "." / "a.lbld")));
  EXPECT_FALSE(designer::SameLabelFile(plat::WideFromPath(a), plat::WideFromPath(tmp / "A.lbld")));
  EXPECT_TRUE(designer::HasCurrentLabelExtension(u"/x/Y.LBLD"));
  EXPECT_FALSE(designer::HasCurrentLabelExtension(u"/x/y.lblu"));
}

}  // namespace
