// Fields through the clipboard and by drag and drop on a label view, offscreen: copies
// pasted a step further each time in every view rotation, blocks from elsewhere checked,
// a picture on the clipboard pasted as a picture field, dropped text, pictures and labels;
// and fields pasted by a second designer process under Xvfb.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <QAction>

#include "designer/shell/ClipboardFormats.h"
#include "designer/shell/CommandIds.h"
#include "engine/core/graphics/Rotate.h"
#include "engine/printing/stores/Passwords.h"
#include "designer/shell/FieldBlock.h"
#include "designer/shell/FieldCommands.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/LabelViewClipboard.h"
#include "designer/shell/LabelViewDrop.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/DesignerWindows.h"
#include "engine/fields/FldGraphic.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"
#include "platform/memory/GlobalMem.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/VirtualDisplay.h"
#include "ui/tests/UiTestApp.h"

namespace {

using designer::COVNView;

// The roles of this program started again by the clipboard test across processes.
constexpr const char* kClipboardChild = "OVN_CLIPBOARD_CHILD";  // "copy" or "paste"
constexpr const char* kClipboardFolder = "OVN_CLIPBOARD_FOLDER";

struct EditFixture : designertest::DesignerWindows {
  EditFixture() {
    Start();
    frame->show();
    doc = docs->NewDocument();
    view = doc->View();
    Label()->Record().width = 3000;
    Label()->Record().height = 2000;
    Label()->NewLabelSizeExEx(1, 0, 0);
    view->LabelChanged();
    // a designer started to paste what another process copied finds the clipboard as it is
    const char* role = std::getenv(kClipboardChild);
    if (!role || std::string(role) != "paste") QGuiApplication::clipboard()->clear();
  }
  ~EditFixture() override {
    designer::SetPictureDitherQuestion(nullptr);
    Stop();
  }
  CLabel* Label() const { return doc->Label(); }
  CField* AddText(RECT box, int selection) {
    CField* f = Label()->GetNewFieldFromType(kFieldText);
    f->SetFieldContent(u"Hello", nullptr);
    f->Record().box = box;
    Label()->AddFieldEx(f, 0, 0);
    f->SetFieldSelected(selection);
    return f;
  }
  std::vector<CField*> Fields() const {
    std::vector<CField*> out;
    CFieldList& list = Label()->FieldList();
    for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f))
      if (f->IsValidField()) out.push_back(f);
    return out;
  }
  void PutOnClipboard(const std::vector<std::uint8_t>& bytes, const char* format) {
    auto* mime = new QMimeData;
    mime->setData(format, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
  }

  designer::COVNDoc* doc = nullptr;
  COVNView* view = nullptr;
};

TEST_F(EditFixture, CopiesArePastedTwoThreeAndFourStepsOnInEveryRotation) {
  const POINT steps[] = {{30, 30}, {30, -30}, {-30, -30}, {-30, 30}};
  for (int rotation = 0; rotation < 4; ++rotation) {
    SCOPED_TRACE(rotation);
    Label()->DeleteAllFields();
    Label()->Extra().viewRotation = rotation;
    const RECT a{1000, 900, 1200, 1000}, b{1300, 1100, 1400, 1150};
    AddText(a, 2);
    AddText(b, 1);
    ASSERT_TRUE(designer::CopyFieldsToClipboard(*view, true));
    EXPECT_EQ(view->Clip().copiedTopLeft.x, 1000);
    EXPECT_EQ(view->Clip().copiedBottomRight.y, 1150);
    for (int paste = 1; paste <= 3; ++paste) {
      ASSERT_TRUE(designer::PasteFromClipboard(*view));
      const std::vector<CField*> all = Fields();
      ASSERT_EQ(all.size(), std::size_t(2 + 2 * paste));
      const int n = paste + 1;  // 60, 90, 120 units
      CField* first = all[all.size() - 2];
      CField* second = all.back();
      EXPECT_EQ(first->Record().box.left, a.left + n * steps[rotation].x);
      EXPECT_EQ(first->Record().box.top, a.top + n * steps[rotation].y);
      EXPECT_EQ(second->Record().box.right, b.right + n * steps[rotation].x);
      EXPECT_EQ(second->Record().box.bottom, b.bottom + n * steps[rotation].y);
      EXPECT_EQ(first->IsFieldSelected(), 2);
      EXPECT_EQ(second->IsFieldSelected(), 1);
      EXPECT_EQ(all[0]->IsFieldSelected(), 0);
      EXPECT_EQ(std::u16string(first->GetFieldContent()), u"Hello");
    }
  }
}

TEST_F(EditFixture, PastedFieldsThatWouldStickOutStayInsideTheLabel) {
  AddText(RECT{2850, 1900, 2990, 1990}, 2);
  ASSERT_TRUE(designer::CopyFieldsToClipboard(*view, true));
  ASSERT_TRUE(designer::PasteFromClipboard(*view));
  const RECT box = Fields().back()->Record().box;
  EXPECT_LE(box.right, 3000);
  EXPECT_LE(box.bottom, 2000);
  EXPECT_EQ(box.right - box.left, 140);
}

TEST_F(EditFixture, ABlockFromAnotherRunIsPastedWhereItWasCopiedFrom) {
  CField* f = AddText(RECT{100, 200, 300, 260}, 2);
  plat::GlobalHolder object(f->MakeClipFieldObject(0));
  const auto* bytes = static_cast<const std::uint8_t*>(plat::GlobalLock(object.get()));
  designer::fieldblock::Record r;
  ASSERT_TRUE(designer::fieldblock::ReadRecord(bytes, plat::GlobalSize(object.get()), &r));
  const std::vector<std::uint8_t> one(bytes, bytes + r.size);
  plat::GlobalUnlock(object.get());
  PutOnClipboard(designer::fieldblock::Write(view->Clip().clipStamp + 77, {one}), designer::kFieldsMime);
  ASSERT_TRUE(designer::PasteFromClipboard(*view));
  EXPECT_EQ(Fields().back()->Record().box.left, 100);
  EXPECT_EQ(Fields().back()->Record().box.top, 200);
  // a single field record too
  PutOnClipboard(one, designer::kFieldMime);
  ASSERT_TRUE(designer::PasteFromClipboard(*view));
  EXPECT_EQ(Fields().size(), 3u);
  EXPECT_EQ(Fields().back()->IsFieldSelected(), 2);
}

TEST_F(EditFixture, BlocksWithAWrongMagicCountOrLengthAddNothing) {
  CField* f = AddText(RECT{100, 200, 300, 260}, 2);
  ASSERT_TRUE(designer::CopyFieldsToClipboard(*view, true));
  const QByteArray good = QGuiApplication::clipboard()->mimeData()->data(designer::kFieldsMime);
  std::vector<std::uint8_t> base(good.begin(), good.end());
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
  };
  const Case cases[] = {{"magic", 0, 0x77EF}, {"count", 4, 2}, {"count huge", 4, 0x40000000},
                        {"long data length", 12 + 4, 0x7FFFFFFF}, {"type part length", 12 + 8, 0xFFFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bad = base;
    bad[c.offset] = std::uint8_t(c.value);
    bad[c.offset + 1] = std::uint8_t(c.value >> 8);
    bad[c.offset + 2] = std::uint8_t(c.value >> 16);
    bad[c.offset + 3] = std::uint8_t(c.value >> 24);
    PutOnClipboard(bad, designer::kFieldsMime);
    EXPECT_FALSE(designer::PasteFromClipboard(*view));
    EXPECT_EQ(Fields().size(), 1u);
    EXPECT_EQ(f->IsFieldSelected(), 2);
  }
  // cut short
  PutOnClipboard(std::vector<std::uint8_t>(base.begin(), base.end() - 3), designer::kFieldsMime);
  EXPECT_FALSE(designer::PasteFromClipboard(*view));
  EXPECT_EQ(Fields().size(), 1u);
}

TEST_F(EditFixture, APictureFieldIsCopiedAsAPictureTooAndAPictureIsPastedAsAField) {
  QImage picture(40, 30, QImage::Format_Mono);
  picture.fill(1);
  for (int x = 0; x < 40; ++x) picture.setPixel(x, x % 30, 0);
  ASSERT_TRUE(designer::InsertPictureField(*view, plat::gdi::BitmapFromImage(picture, true), u"/x/pic.bmp",
                                           std::nullopt));
  ASSERT_EQ(Fields().size(), 1u);
  auto* field = static_cast<CFldGraphic*>(Fields()[0]);
  EXPECT_EQ(std::u16string(field->Graphic().imageName), u"pic.bmp");
  EXPECT_EQ(field->Record().box.left, 0);
  field->SetFieldSelected(2);
  ASSERT_TRUE(designer::CopyFieldsToClipboard(*view, true));
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(mime->hasImage());
  const QImage offered = qvariant_cast<QImage>(mime->imageData());
  EXPECT_EQ(offered.size(), QSize(40, 30));

  // only a picture on the clipboard: it becomes a picture field
  auto* only = new QMimeData;
  only->setImageData(picture);
  QGuiApplication::clipboard()->setMimeData(only);
  EXPECT_TRUE(designer::ClipboardCanPaste());
  ASSERT_TRUE(designer::PasteFromClipboard(*view));
  ASSERT_EQ(Fields().size(), 2u);
  EXPECT_EQ(Fields().back()->Record().fieldType, kFieldGraphic);
  BITMAP bm{};
  GetObject(static_cast<CFldGraphic*>(Fields().back())->Picture(), sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 40);
  EXPECT_EQ(bm.bmHeight, 30);
}

// Fields between two designer processes on one X server: this test program runs again under
// Xvfb on the xcb platform as the copying designer, which starts it once more as a second
// designer that pastes, and lets xclip read what it offers, serving the clipboard meanwhile.

// The engine's description of the label's fields, without the ids its files give them.
std::string FieldsText(CLabel& label) {
  std::istringstream in(label.LabelFieldsText(2, 0));
  std::string line, out;
  while (std::getline(in, line))
    if (line.find("ORGAUTOID=") == std::string::npos) out += line + "\n";
  return out;
}

// Runs a program while this one serves its events (and so the clipboard); its output, or
// empty when it did not end in time.
std::string RunServing(const QString& program, const QStringList& args, int* exitCode,
                       const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (p.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < until)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  *exitCode = p.exitCode();
  return p.readAllStandardOutput().toStdString();
}

TEST_F(EditFixture, ClipboardChildPastes) {
  const char* role = std::getenv(kClipboardChild);
  if (!role || std::string(role) != "paste") GTEST_SKIP() << "runs only under ClipboardAcrossProcesses";
  ASSERT_TRUE(designer::ClipboardCanPaste());
  ASSERT_TRUE(designer::PasteFromClipboard(*view));
  std::ofstream(std::filesystem::path(std::getenv(kClipboardFolder)) / "pasted.txt", std::ios::binary)
      << FieldsText(*Label());
}

TEST_F(EditFixture, ClipboardChildCopies) {
  const char* role = std::getenv(kClipboardChild);
  if (!role || std::string(role) != "copy") GTEST_SKIP() << "runs only under ClipboardAcrossProcesses";
  const std::filesystem::path folder = std::getenv(kClipboardFolder);
  CField* a = AddText(RECT{400, 300, 900, 420}, 2);
  a->SetFieldContent(u"First", nullptr);
  CField* b = AddText(RECT{1200, 800, 1500, 900}, 1);
  b->SetFieldContent(u"Second", nullptr);
  ASSERT_TRUE(designer::CopyFieldsToClipboard(*view, true));

  // a second designer process pastes both fields where they were copied from
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kClipboardChild, "paste");
  int exitCode = -1;
  const std::string out = RunServing(QCoreApplication::applicationFilePath(),
                                     {"--gtest_filter=EditFixture.ClipboardChildPastes"}, &exitCode, env);
  EXPECT_EQ(exitCode, 0) << out;
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
  std::ifstream pasted(folder / "pasted.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(pasted)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, FieldsText(*Label()));
  EXPECT_NE(text.find("\"Second\""), std::string::npos) << text;

  // a single picture field goes as a PNG picture too, which xclip reads and PIL decodes
  Label()->DeleteAllFields();
  QImage picture(40, 30, QImage::Format_Mono);
  picture.fill(1);
  for (int x = 0; x < 40; ++x) picture.setPixel(x, x % 30, 0);
  ASSERT_TRUE(designer::InsertPictureField(*view, plat::gdi::BitmapFromImage(picture, true), u"/x/pic.bmp",
                                           std::nullopt));
  Fields()[0]->SetFieldSelected(2);
  ASSERT_TRUE(designer::CopyFieldsToClipboard(*view, true));
  const std::string targets = RunServing("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"}, &exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
  EXPECT_NE(targets.find(designer::kFieldsMime), std::string::npos) << targets;
  const std::string png = RunServing("xclip", {"-o", "-selection", "clipboard", "-t", "image/png"}, &exitCode);
  EXPECT_EQ(exitCode, 0);
  std::ofstream(folder / "offered.png", std::ios::binary) << png;
  int status = -1;
  const std::string size = testsupport::RunCommand(
      "/usr/bin/python3 -c 'import sys; from PIL import Image; i = Image.open(sys.argv[1]); print(i.format, *i.size)' " +
          testsupport::ShellQuote((folder / "offered.png").string()),
      &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(size, "PNG 40 30\n");
}

TEST(ClipboardAcrossProcesses, ASecondDesignerPastesTheFieldsAndXclipReadsThePicture) {
  const testsupport::VirtualDisplay display;
  ASSERT_TRUE(display.ready);
  testsupport::TempFolder folder;
  int status = -1;
  const std::string out = testsupport::RunCommand(
      std::string(kClipboardChild) + "=copy " + kClipboardFolder + "=" + testsupport::ShellQuote(folder.path().string()) +
          " QT_QPA_PLATFORM=xcb DISPLAY=" + display.Name() + " timeout 240 " +
          testsupport::ShellQuote(testsupport::ProgramDir() + "/DesignerWindowTests") +
          " --gtest_filter=EditFixture.ClipboardChildCopies 2>&1",
      &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
  EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
}

TEST_F(EditFixture, DroppedTextMakesASingleOrAMultiLineFieldAtThePoint) {
  ASSERT_TRUE(designer::DropText(*view, POINT{1500, 1000}, u"A"));
  ASSERT_EQ(Fields().size(), 1u);
  CField* a = Fields()[0];
  EXPECT_EQ(a->Record().fieldType, kFieldText);
  EXPECT_EQ(std::u16string(a->GetFieldContent()), u"A");
  const RECT box = a->Record().box;
  EXPECT_NEAR((box.left + box.right) / 2, 1500, 2);
  EXPECT_NEAR((box.top + box.bottom) / 2, 1000, 2);
  EXPECT_TRUE(doc->IsModified());

  ASSERT_TRUE(designer::DropText(*view, POINT{100, 100}, std::u16string(400, u'x')));
  ASSERT_EQ(Fields().size(), 2u);
  EXPECT_EQ(Fields()[1]->Record().fieldType, kFieldMultiLineText);
  EXPECT_GE(Fields()[1]->Record().box.left, 0);
  ASSERT_TRUE(designer::DropText(*view, POINT{100, 100}, u"one\n\ntwo\rthree"));
  auto* lines = static_cast<CFldMultiLineText*>(Fields()[2]);
  EXPECT_EQ(lines->Content(), u"one\r\n \r\ntwo\r\nthree");
  EXPECT_FALSE(designer::DropText(*view, POINT{100, 100}, u""));
}

// A text with its zeros (a literal's terminator left out).
template <std::size_t N>
std::u16string WithZeros(const char16_t (&text)[N]) {
  return std::u16string(text, N - 1);
}

// Database columns dragged from the database pane: each column's menu at the drop point
// makes the chosen kind of field whose data comes from that column, one undo step each.
TEST_F(EditFixture, DroppedDatabaseColumnsMakeTheChosenFieldsFromTheColumn) {
  std::vector<int> answers = {designer::kColumnText, designer::kColumnBarcode, 0};
  std::vector<QStringList> offered;
  designer::SetColumnMenuChoice([&](QMenu& menu, QPoint) {
    QStringList items;
    for (QAction* a : menu.actions()) items << QString::number(a->data().toInt()) + (a->isEnabled() ? "" : "-");
    offered.push_back(items);
    const int chosen = answers.front();
    answers.erase(answers.begin());
    return chosen;
  });
  auto mime = std::make_unique<QMimeData>();
  mime->setText(QString::fromStdU16String(WithZeros(u"::0Name\0Code\0Unused\0\0")));
  const QPoint at = view->viewport()->rect().center();
  ASSERT_TRUE(designer::AcceptsDrop(*view, mime.get()));
  designer::Drop(*view, mime.get(), at);
  QApplication::processEvents();
  designer::SetColumnMenuChoice(nullptr);
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0], QStringList({"160", "165", "161", "162"}));
  ASSERT_EQ(Fields().size(), 2u);
  struct Expected {
    int type;
    const char16_t* column;
    const char16_t* content;
  } expected[] = {{kFieldText, u"Name", u"?"}, {kFieldBarcode, u"Code", u"01"}};
  const POINT dropped = view->ViewToLabel(at);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    CField* f = Fields()[i];
    EXPECT_EQ(f->Record().fieldType, expected[i].type);
    EXPECT_EQ(f->GetFieldDataType(), '#');
    EXPECT_EQ(f->GetDatabaseNumber(), 1);
    char16_t name[200] = {};
    f->GetDatabaseFieldName(name);
    EXPECT_EQ(std::u16string(name), expected[i].column);
    EXPECT_EQ(std::u16string(f->GetFieldContent()), expected[i].content);
    EXPECT_NEAR((f->Record().box.left + f->Record().box.right) / 2, dropped.x, 2);
    // no database server answers: the field's request failed and the field says so
    EXPECT_EQ(f->IsDatabaseError(), 1);
  }
  EXPECT_TRUE(doc->IsModified());
  int steps = 0;
  for (auto* e = Label()->UndoRedo().UndoTop(); e; e = e->next) ++steps;
  EXPECT_EQ(steps, 2);
  // the label's own database without a connection: the column's value is unknown
  ASSERT_TRUE(designer::NewFieldFromColumn(*view, designer::kColumnText, 2, u"Price", POINT{100, 100}));
  ASSERT_EQ(Fields().size(), 3u);
  EXPECT_EQ(Fields()[2]->GetDatabaseNumber(), 2);
  EXPECT_EQ(std::u16string(Fields()[2]->GetFieldContent()), u"?");
  // under the edit lock no menu opens and nothing is made
  state->editLock = true;
  EXPECT_FALSE(designer::NewFieldFromColumn(*view, designer::kColumnText, 2, u"Name", POINT{100, 100}));
  state->editLock = false;
}

TEST(DroppedColumns, TheDragTextNamesTheDatabaseAndTheColumns) {
  struct Case {
    std::u16string text;
    bool columns;
    int database;
    std::vector<std::u16string> names;
  } cases[] = {
      {WithZeros(u"::0A\0B\0\0"), true, 1, {u"A", u"B"}},
      {WithZeros(u"::1Price\0"), true, 2, {u"Price"}},
      {u"::2Last", true, 2, {u"Last"}},  // a last name without its zero counts too
      {u"::0", true, 1, {}},
      {u"::", false, 0, {}},
      {u"A:B", false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromStdU16String(c.text).toStdString());
    int database = 0;
    std::vector<std::u16string> names;
    EXPECT_EQ(designer::ReadDroppedColumns(c.text, &database, &names), c.columns);
    if (!c.columns) continue;
    EXPECT_EQ(database, c.database);
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(EditFixture, DroppedPicturesAskToDitherOnlyInColourAndLabelFilesOpen) {
  int asked = 0;
  designer::SetPictureDitherQuestion([&](CLabel&, HBITMAP&, std::uint8_t& mode, std::uint8_t& brightness) {
    ++asked;
    mode = 0x04;
    brightness = 9;
    return true;
  });
  QImage mono(20, 10, QImage::Format_Mono);
  mono.fill(0);
  QImage colour(20, 10, QImage::Format_RGB32);
  colour.fill(qRgb(200, 30, 40));
  const std::string monoPath = (inst.tmp / "mono.bmp").string(), colourPath = (inst.tmp / "colour.bmp").string();
  ASSERT_TRUE(mono.save(QString::fromStdString(monoPath), "BMP"));
  ASSERT_TRUE(colour.save(QString::fromStdString(colourPath), "BMP"));
  designer::DropFile(*view, POINT{600, 500}, plat::WideFromPath(monoPath));
  ASSERT_EQ(Fields().size(), 1u);
  EXPECT_EQ(asked, 0);
  const RECT box = Fields()[0]->Record().box;
  EXPECT_NEAR((box.left + box.right) / 2, 600, 2);
  designer::DropFile(*view, POINT{600, 500}, plat::WideFromPath(colourPath));
  ASSERT_EQ(Fields().size(), 2u);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(static_cast<CFldGraphic*>(Fields()[1])->Graphic().brightness, 9);
  // other kinds are ignored
  designer::DropFile(*view, POINT{600, 500}, plat::WideFromPath(inst.tmp / "notes.txt"));
  EXPECT_EQ(Fields().size(), 2u);

  // a dropped label file opens as a label
  const std::u16string saved = plat::WideFromPath(inst.tmp / "dropped.lbld");
  ASSERT_TRUE(doc->OnSaveDocument(saved, true));
  designer::COVNDoc* other = docs->NewDocument();
  ASSERT_NE(other, nullptr);
  const std::size_t before = docs->Documents().size();
  designer::DropFile(*other->View(), POINT{0, 0}, saved);
  EXPECT_EQ(docs->Documents().size(), before);  // already open: only activated
  docs->CloseDocument(doc, true);
  doc = other;
  designer::DropFile(*other->View(), POINT{0, 0}, saved);
  EXPECT_EQ(docs->Documents().size(), before);
  EXPECT_EQ(docs->Active()->Label()->FieldList().FldGetFirstField() != nullptr, true);
}

}  // namespace

namespace {

namespace cmd = designer::cmd;

// The free angle of the one selected text field: the question shows the field's angle,
// OK turns it, a cancel leaves it, a multiple of 90 returns it to quarter turns; with two
// fields selected the command is disabled.
TEST_F(EditFixture, TheSmallRotationTurnsTheOneSelectedTextToTheAngleGiven) {
  new designer::FieldCommands(*docs);
  CField* f = AddText(RECT{100, 100, 900, 300}, 2);
  frame->StateChanged();
  ASSERT_TRUE(frame->Action(cmd::kRotateSmall)->isEnabled());
  int shown = -1;
  docs->askSmallAngle = [&shown](int& degrees) {
    shown = degrees;
    degrees = 30;
    return true;
  };
  EXPECT_TRUE(frame->Execute(cmd::kRotateSmall));
  EXPECT_EQ(shown, 0);
  auto word = [f] { return static_cast<WORD>(f->Record().rotation); };
  EXPECT_TRUE(CRotate::IsSmallAngle(word()));
  EXPECT_EQ(CRotate::SmallAngle(word()), 30);
  EXPECT_TRUE(Label()->UndoRedo().HaveUndo());
  EXPECT_TRUE(doc->IsModified());

  docs->askSmallAngle = [&shown](int& degrees) {
    shown = degrees;
    degrees = 60;
    return false;
  };
  doc->SetModifiedFlag(false);
  frame->Execute(cmd::kRotateSmall);
  EXPECT_EQ(shown, 30);
  EXPECT_EQ(CRotate::SmallAngle(word()), 30);
  EXPECT_FALSE(doc->IsModified());

  // the same angle again: nothing to save either
  docs->askSmallAngle = [](int&) { return true; };
  frame->Execute(cmd::kRotateSmall);
  EXPECT_EQ(CRotate::SmallAngle(word()), 30);
  EXPECT_FALSE(doc->IsModified());

  docs->askSmallAngle = [](int& degrees) {
    degrees = 90;
    return true;
  };
  frame->Execute(cmd::kRotateSmall);
  EXPECT_FALSE(CRotate::IsSmallAngle(word()));
  EXPECT_TRUE(doc->IsModified());

  AddText(RECT{100, 400, 900, 600}, 1);
  frame->StateChanged();
  EXPECT_FALSE(frame->Action(cmd::kRotateSmall)->isEnabled());
}

// Alignment follows what the user sees: on a view turned a quarter, "left" aligns the
// fields' bottoms in the label and the centre commands swap; unturned it aligns the lefts.
TEST_F(EditFixture, AlignmentOnATurnedViewAlignsTheEdgeTheUserSeesOnTheLeft) {
  new designer::FieldCommands(*docs);
  struct Case {
    int turns;
    int command;
    bool sameLeft, sameBottom, sameHCentre, sameVCentre;
  } cases[] = {
      {0, cmd::kAlignLeft, true, false, false, false},
      {1, cmd::kAlignLeft, false, true, false, false},
      {1, cmd::kAlignHCentre, false, false, false, true},
      {2, cmd::kAlignLeft, false, false, false, false},  // the right edges, checked below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turns * 100 + c.command);
    for (CField* f : Fields()) f->SetFieldSelected(0);
    CField* main = AddText(RECT{100, 100, 900, 300}, 2);
    CField* other = AddText(RECT{1200, 700, 1600, 1000}, 1);
    Label()->Extra().viewRotation = c.turns;
    docs->alignFields(c.command, false);
    const RECT a = main->Record().box, b = other->Record().box;
    EXPECT_EQ(a.left == b.left, c.sameLeft);
    EXPECT_EQ(a.bottom == b.bottom, c.sameBottom);
    EXPECT_EQ(a.left + (a.right - a.left + 1) / 2 == b.left + (b.right - b.left + 1) / 2, c.sameHCentre);
    EXPECT_EQ(a.top + (a.bottom - a.top + 1) / 2 == b.top + (b.bottom - b.top + 1) / 2, c.sameVCentre);
    if (c.turns == 2) { EXPECT_EQ(a.right, b.right); }
  }
  Label()->Extra().viewRotation = 0;
}

// The window of a label comes to the front by its label; a label no window shows, none.
TEST_F(EditFixture, ALabelsWindowIsActivatedByItsLabel) {
  designer::COVNDoc* second = docs->NewDocument();
  ASSERT_EQ(docs->Active(), second);
  EXPECT_TRUE(docs->ActivateLabelWindow(doc->Label()));
  EXPECT_EQ(docs->Active(), doc);
  EXPECT_FALSE(docs->ActivateLabelWindow(nullptr));
  EXPECT_EQ(docs->Active(), doc);
}

// The exit password is asked before any label window closes; refused, everything stays;
// granted once, the program ends.
TEST_F(EditFixture, TheExitPasswordIsAskedBeforeTheLabelWindowsClose) {
  ASSERT_TRUE(PrintersOf(state->workspace));
  clsPasswords* passwords = PasswordsOf(state->workspace);
  ASSERT_TRUE(passwords);
  passwords->SetExitPassword(u"closing time");
  int asked = 0;
  int answer = designer::kPasswordRefused;
  state->askExitPassword = [&] {
    ++asked;
    return answer;
  };
  doc->SetModifiedFlag(false);
  EXPECT_FALSE(frame->close());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(docs->Documents().size(), 1u);
  EXPECT_TRUE(frame->isVisible());
  frame->Execute(cmd::kExit);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(docs->Documents().size(), 1u);
  answer = designer::kPasswordFull;
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(docs->Documents().empty());
}

// The driver's printer function 40 with the label's configuration, then the information
// that it was sent; the driver's own support decides the stripe and RFID commands.
TEST_F(EditFixture, PrinterFunctionFortyIsSentAndTheDriverDecidesStripeAndTag) {
  std::vector<std::u16string> shown;
  state->message = [&shown](const designer::TaskMessage& m) {
    shown.push_back(m.text);
    return designer::kResultOk;
  };
  frame->StateChanged();
  EXPECT_TRUE(frame->Execute(cmd::kStopPrint));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], state->language->Text(797));
  EXPECT_EQ(frame->Action(cmd::kNewRfid)->isEnabled(), Label()->GetPrinterName(nullptr, subcode::RfidSupport, 0) != 0);
  EXPECT_EQ(frame->Action(cmd::kNewMagStripe)->isEnabled(),
            Label()->GetPrinterName(nullptr, subcode::MagStripeSupport, 0) != 0);
  // the ZPL driver adds no service item of its own
  EXPECT_FALSE(frame->Action(cmd::kDriverService)->isEnabled());
}

}  // namespace

namespace {

// A label dropped while no printer is set up asks first; Cancel, or OK without a printer
// set up after it, opens nothing. With the printer back the same drop opens the label.
TEST_F(EditFixture, ADroppedLabelWithoutAPrinterAsksAndOpensNothing) {
  const std::u16string saved = plat::WideFromPath(inst.tmp / "asked.lbld");
  ASSERT_TRUE(doc->OnSaveDocument(saved, true));
  docs->CloseDocument(doc, true);
  doc = docs->NewDocument();
  view = doc->View();
  ASSERT_TRUE(PrintersOf(state->workspace)->DeletePrinterAtIndex(0));
  int asked = 0;
  auto answer = [&](QMessageBox::StandardButton button) {
    QTimer::singleShot(0, [&asked, button] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++asked;
        box->button(button)->click();
      }
    });
  };
  const std::size_t before = docs->Documents().size();
  for (QMessageBox::StandardButton button : {QMessageBox::Cancel, QMessageBox::Ok}) {
    answer(button);
    designer::DropFile(*view, POINT{0, 0}, saved);
    EXPECT_EQ(docs->Documents().size(), before);
  }
  EXPECT_EQ(asked, 2);
  clsPrinterConfig* p = PrintersOf(state->workspace)->GetPrinterByIndex(0, 1);
  p->SetIndex(0);
  p->SetDriverName(u"DrvZpl");
  p->SetPort(u"FILE:");
  designer::DropFile(*view, POINT{0, 0}, saved);
  EXPECT_EQ(docs->Documents().size(), before + 1);
  EXPECT_EQ(asked, 2);
}


// Picture files dropped on the view as a file manager drops them (enter, move, drop on the
// viewport): each lands centred where it was dropped and is named after its file, as a field
// name may be written and unlike the label's other fields.
TEST_F(EditFixture, APictureDroppedOnTheViewLandsThereNamedAfterItsFile) {
  struct Case {
    const char* file;
    const char* format;
    QPoint at;  // in the viewport
    const char* name;
  };
  const QPoint centre = view->viewport()->rect().center();
  const Case cases[] = {
      {"logo.bmp", "BMP", centre + QPoint(40, 30), "logo.bmp"},
      {"Stamp.jpg", "JPG", centre - QPoint(30, 20), "Stamp.jpg"},
      {"logo.bmp", "BMP", centre, "logo.bmp_2"},
      {"my logo.bmp", "BMP", centre + QPoint(10, -10), "mylogo.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    QImage picture(40, 24, QImage::Format_Mono);
    picture.fill(0);
    const std::string path = (inst.tmp / c.file).string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path), c.format));
    const std::size_t before = Fields().size();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QWidget* target = view->viewport();
    QDragEnterEvent enter(c.at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(c.at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(c.at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    for (int spins = 0; spins < 100 && Fields().size() == before; ++spins) QApplication::processEvents();
    ASSERT_EQ(Fields().size(), before + 1);
    CField* field = Fields().back();
    ASSERT_EQ(field->Record().fieldType, kFieldGraphic);
    const POINT dropped = view->ViewToLabel(c.at);
    const RECT box = field->Record().box;
    EXPECT_NEAR((box.left + box.right) / 2, dropped.x, 2);
    EXPECT_NEAR((box.top + box.bottom) / 2, dropped.y, 2);
    const std::string file(c.file), name(c.name);
    EXPECT_EQ(std::u16string(field->FieldName()), std::u16string(name.begin(), name.end()));
    EXPECT_EQ(std::u16string(static_cast<CFldGraphic*>(field)->Graphic().imageName),
              std::u16string(file.begin(), file.end()));
  }
}

}  // namespace
