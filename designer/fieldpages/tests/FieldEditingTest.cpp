// Field editing in the designer offscreen over a real start-up and real label windows: new
// fields through the property sheet of their kind with undo and redo, mouse and keys on the
// label view, Delete, and the field and view commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QMimeData>
#include <QTest>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "designer/fieldpages/tests/ShownSheet.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/fieldpages/FieldPanes.h"
#include "designer/fieldpages/text/TextPages.h"
#include "designer/fieldpages/content/ContentPages.h"
#include "designer/labeldialogs/LabelFormatSheet.h"
#include "designer/labeldialogs/LabelSizePage.h"
#include "designer/labeldialogs/PrinterSelectPage.h"
#include "designer/shell/ClipboardFormats.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/FieldCommands.h"
#include "designer/shell/FieldGeometry.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/LabelViewMouse.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/DesignerWindows.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/fields/FldGraphic.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldEditors.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/job/PrintLabel.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/Gdi.h"
#include "ui/sheet/ControlIds.h"
#include "testsupport/TestPaths.h"
#include "ui/sheet/ControlIds.h"
#include "ui/tests/UiTestApp.h"

namespace {

using designer::COVNDoc;
namespace cmd = designer::cmd;

struct EditingFixture : designertest::DesignerWindows {
  EditingFixture() {
    Start();
    host = std::make_unique<designer::DialogHost>(*state);
    designer::InstallFieldPanes(*docs, *host);
    commands = new designer::FieldCommands(*docs);
    designer::RegisterContentPages(*host, frame.get());
    designer::RegisterFieldEditors(*host, frame.get(), [this](designer::CPrpFldGeneralSheet& sheet) {
      ++sheets;
      return fieldtest::RunShownSheet(sheet, [this](designer::CPrpFldGeneralSheet& s) {
        // text fields edit their data on the text page, other kinds on their stand-in page
        if (QWidget* data = ui::Control(&s, 1461); data && !typed.isEmpty())
          designer::SetMaskedEditValue(data, typed.toStdU16String());
        else if (auto* content = s.findChild<QLineEdit*>("content"); content && !typed.isEmpty())
          content->setText(typed);
        (ok ? s.OkButton() : s.CancelButton())->click();
      });
    });
    designer::RegisterTextPages(*host);
    frame->resize(900, 700);
    frame->show();
    doc = docs->NewDocument();
    Label().Record().width = 1000;
    Label().Record().height = 500;
    Label().NewLabelSizeExEx(1, 0, 0);
    View().LabelChanged();
    QApplication::processEvents();
  }
  ~EditingFixture() override {
    designer::UnregisterFieldEditors();
    designer::SetTypePages(kFieldText, {});
    designer::SetTypePages(kFieldAutonumText, {});
    Stop();
  }
  CLabel& Label() { return *doc->Label(); }
  designer::COVNView& View() { return *doc->View(); }
  CField* Add(RECT box) {
    CField* f = Label().GetNewFieldFromType(kFieldRectangle);
    f->Record().box = box;
    Label().AddFieldEx(f, 0, 0);
    return f;
  }
  QPoint Pixel(POINT label) {
    const POINT p = View().Editing().Mapping().ToClient(label);
    return QPoint(p.x, p.y);
  }
  void Click(POINT label, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(View().viewport(), Qt::LeftButton, mods, Pixel(label));
  }
  void Key(int key, int count = 1, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, QString(), false, static_cast<quint16>(count));
    QApplication::sendEvent(&View(), &press);
  }
  int UndoSteps() {
    int n = 0;
    for (auto* e = Label().UndoRedo().UndoTop(); e; e = e->next) ++n;
    return n;
  }

  std::unique_ptr<designer::DialogHost> host;
  designer::FieldCommands* commands = nullptr;
  COVNDoc* doc = nullptr;
  bool ok = true;
  QString typed;
  int sheets = 0;
};

TEST_F(EditingFixture, ANewTextFieldComesSelectedAndGoesWithUndo) {
  typed = "Hello";
  doc->SetModifiedFlag(false);
  ASSERT_TRUE(commands->NewField(kFieldText));
  EXPECT_EQ(sheets, 1);
  CField* f = Label().GetSelectedField();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::u16string(f->GetFieldContent()), u"Hello");
  EXPECT_EQ(f->IsFieldSelected(), 2);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(Label().GetNoFields(), 1);
  ASSERT_TRUE(frame->Execute(cmd::kUndo));
  EXPECT_EQ(Label().GetNoFields(), 0);
  ASSERT_TRUE(frame->Execute(cmd::kRedo));
  EXPECT_EQ(Label().GetNoFields(), 1);
}

// A new field's sheet opens on its kind's defaults: a linear barcode takes the set-up's
// default type in its frame of 303 by 202.
TEST_F(EditingFixture, ANewBarcodeTakesTheDefaultTypeOfTheSetUp) {
  for (int type : {100, 104}) {
    SCOPED_TRACE(type);
    state->setup.Data().DefaultBarcode = type;
    ASSERT_TRUE(commands->NewField(kFieldBarcode));
    auto* bar = dynamic_cast<CFld1DBar*>(Label().GetSelectedField());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Bar().barType, type);
    EXPECT_EQ(bar->Record().box.right - bar->Record().box.left, 303);
    EXPECT_EQ(bar->Record().box.bottom - bar->Record().box.top, 202);
  }
}

// A confirmed counter field runs the counter check the print runs; when the check fails
// the counter information opens, as it does for an edited counter field.
TEST_F(EditingFixture, ACounterFieldRunsTheCounterCheck) {
  int infos = 0;
  frame->SetHandler(cmd::kCounterInfo, [&] { ++infos; });
  typed = "0001";  // the text page refuses a counter without a value
  ASSERT_TRUE(commands->NewField(kFieldAutonumText));
  CField* counter = Label().GetSelectedField();
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(frame->Action(cmd::kCounterInfo)->isEnabled());
  // DrvZpl does not count a new counter text on the printer (its font or counter record):
  // the print's own check fails, so the information opened once
  EXPECT_EQ(Label().PrintJob().pCheckIfPrinterCanSerial(&Label().Record(), nullptr), 0);
  EXPECT_EQ(infos, 1);
  // other fields run no check
  ASSERT_TRUE(commands->NewField(kFieldText));
  EXPECT_EQ(infos, 1);
}

// OK on an existing counter field runs the check whether or not anything changed; Cancel
// runs none.
TEST_F(EditingFixture, OkOnAnExistingCounterFieldRunsTheCheckAlsoWithoutAChange) {
  int infos = 0;
  frame->SetHandler(cmd::kCounterInfo, [&] { ++infos; });
  designer::SetCounterCheck([this](CField&) { View().Editing().CheckCounters(); });
  typed = "0001";
  ASSERT_TRUE(commands->NewField(kFieldAutonumText));
  CField* counter = Label().GetSelectedField();
  ASSERT_NE(counter, nullptr);
  ASSERT_EQ(infos, 1);
  struct Case {
    const char* what;
    bool ok;
    QString typed;
    std::optional<bool> changed;  // left out for the first OK after the creation, which sets the font name flag
    int infos;
  };
  const Case cases[] = {
      {"OK, nothing typed", true, QString(), std::nullopt, 2},
      {"OK, unchanged", true, QString(), false, 3},
      {"Cancel", false, QString(), false, 3},
      {"OK, changed", true, "0002", true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ok = c.ok;
    typed = c.typed;
    const bool changed = View().Editing().EditSelectedFieldProperties(counter);
    if (c.changed) { EXPECT_EQ(changed, *c.changed); }
    EXPECT_EQ(infos, c.infos);
  }
  designer::SetCounterCheck({});
}

TEST_F(EditingFixture, CancelLeavesNoFieldNoUndoAndTheModifiedState) {
  ok = false;
  doc->SetModifiedFlag(false);
  EXPECT_FALSE(commands->NewField(kFieldBarcode));
  EXPECT_EQ(Label().GetNoFields(), 0);
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(EditingFixture, OkWithoutAChangeOnAnExistingFieldIsNoChange) {
  CField* f = Add(RECT{100, 100, 200, 150});
  Label().FieldList().FldSetFieldMainSelected(f);
  EXPECT_EQ(EditFieldProperties(*f, 0), 0);
  EXPECT_EQ(sheets, 1);
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_FALSE(View().Editing().EditSelectedFieldProperties(f));
}

TEST_F(EditingFixture, DoubleClicksOpenTheFormatOrTheFieldsSheet) {
  int formats = 0;
  frame->SetHandler(cmd::kLabelFormat, [&] { ++formats; });
  CField* f = Add(RECT{100, 100, 300, 200});
  QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, Pixel(POINT{800, 400}));
  EXPECT_EQ(formats, 1);
  Click(POINT{200, 150});
  ASSERT_EQ(f->IsFieldSelected(), 2);
  QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, Pixel(POINT{200, 150}));
  EXPECT_EQ(sheets, 1);
}

TEST_F(EditingFixture, ArrowKeysWithARepeatCountMoveAndMarkModified) {
  CField* f = Add(RECT{100, 100, 300, 200});
  Click(POINT{200, 150});
  doc->SetModifiedFlag(false);
  Key(Qt::Key_Right, 3);
  EXPECT_EQ(f->Record().box.left, 103);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(UndoSteps(), 1);
  ASSERT_TRUE(frame->Execute(cmd::kUndo));
  EXPECT_EQ(f->Record().box.left, 100);
}

TEST_F(EditingFixture, TabStepsAndDeleteKeepsTheClipboard) {
  CField* a = Add(RECT{100, 100, 200, 200});
  CField* b = Add(RECT{400, 100, 500, 200});
  Click(POINT{150, 150});
  Key(Qt::Key_Tab);
  EXPECT_EQ(b->IsFieldSelected(), 2);
  Key(Qt::Key_Backtab, 1, Qt::ShiftModifier);
  EXPECT_EQ(a->IsFieldSelected(), 2);
  QApplication::clipboard()->setText("kept");
  Key(Qt::Key_Delete);
  EXPECT_EQ(Label().GetNoFields(), 1);
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
  ASSERT_TRUE(frame->Execute(cmd::kUndo));
  EXPECT_EQ(Label().GetNoFields(), 2);
}

TEST_F(EditingFixture, ADragWithTheMouseMovesAndUndoes) {
  CField* f = Add(RECT{100, 100, 300, 200});
  QTest::mousePress(View().viewport(), Qt::LeftButton, {}, Pixel(POINT{200, 150}));
  QMouseEvent move(QEvent::MouseMove, QPointF(Pixel(POINT{300, 250})), QPointF(), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(View().viewport(), &move);
  QTest::mouseRelease(View().viewport(), Qt::LeftButton, {}, Pixel(POINT{300, 250}));
  EXPECT_NEAR(f->Record().box.left, 200, 3);
  EXPECT_NEAR(f->Record().box.top, 200, 3);
  EXPECT_TRUE(doc->IsModified());
  ASSERT_TRUE(frame->Execute(cmd::kUndo));
  EXPECT_EQ(f->Record().box.left, 100);
}

TEST_F(EditingFixture, TheRightButtonSelectsAndShowsThePopupMenu) {
  CField* f = Add(RECT{100, 100, 300, 200});
  QTest::mousePress(View().viewport(), Qt::RightButton, {}, Pixel(POINT{200, 150}));
  QTest::mouseRelease(View().viewport(), Qt::RightButton, {}, Pixel(POINT{200, 150}));
  EXPECT_EQ(f->IsFieldSelected(), 2);
  QMenu* menu = View().findChild<QMenu*>("fieldPopup");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  menu->close();
}

// The field pop-up's alignment sub-menus carry texts 134 and 10028; the second aligns to
// the label whatever the switch says, and leaves the switch as it was.
TEST_F(EditingFixture, ThePopupAlignsToTheMainFieldOrToTheLabel) {
  CField* f = Add(RECT{100, 100, 200, 150});
  Click(POINT{150, 125});
  std::unique_ptr<QMenu> menu(View().Editing().PopupMenu(true, false));
  auto* align = menu->findChild<QMenu*>("alignPopup");
  auto* toLabel = menu->findChild<QMenu*>("alignToLabelPopup");
  ASSERT_NE(align, nullptr);
  ASSERT_NE(toLabel, nullptr);
  EXPECT_EQ(align->title(), QString::fromStdU16String(state->language->Text(134)));
  EXPECT_EQ(toLabel->title(), QString::fromStdU16String(state->language->Text(10028)));
  EXPECT_FALSE(align->title().isEmpty());
  ASSERT_EQ(toLabel->actions().size(), 6);
  EXPECT_EQ(align->actions().front(), frame->Action(cmd::kAlignLeft));
  toLabel->actions().front()->trigger();
  EXPECT_EQ(f->Record().box.left, 0);
  EXPECT_FALSE(state->alignToLabel);
  // the choice is passed, never the switch changed: with the switch on it stays on
  state->alignToLabel = true;
  f->AdjustFieldBox(100, 0);
  toLabel->actions().front()->trigger();
  EXPECT_EQ(f->Record().box.left, 0);
  EXPECT_TRUE(state->alignToLabel);
  state->alignToLabel = false;
}

TEST_F(EditingFixture, AlignLeftMovesTheOthersCentringMovesAll) {
  CField* a = Add(RECT{100, 100, 200, 150});
  CField* b = Add(RECT{300, 200, 340, 240});
  CField* c = Add(RECT{500, 300, 600, 320});
  Click(POINT{150, 120});
  Click(POINT{320, 220}, Qt::ShiftModifier);
  Click(POINT{550, 310}, Qt::ShiftModifier);
  ASSERT_EQ(c->IsFieldSelected(), 2);
  ASSERT_TRUE(frame->Execute(cmd::kAlignLeft));
  EXPECT_EQ(a->Record().box.left, 500);
  EXPECT_EQ(b->Record().box.left, 500);
  EXPECT_EQ(c->Record().box.left, 500);
  ASSERT_TRUE(frame->Execute(cmd::kUndo));
  EXPECT_EQ(a->Record().box.left, 100);
  EXPECT_EQ(b->Record().box.left, 300);
  Click(POINT{150, 120});  // the undo cleared the selection
  Click(POINT{320, 220}, Qt::ShiftModifier);
  Click(POINT{550, 310}, Qt::ShiftModifier);
  ASSERT_TRUE(frame->Execute(cmd::kAlignHCentre));
  // the box 100..600: its centre at 100 + 501 / 2
  EXPECT_EQ(a->Record().box.left, 100 + 250 - 50);
  EXPECT_EQ(b->Record().box.left, 100 + 250 - 20);
  EXPECT_EQ(c->Record().box.left, 100 + 250 - 50);
}

// The align-relative-to-label switch shows its check mark, and with it on one field aligns
// to the label's edge.
TEST_F(EditingFixture, AlignToLabelCarriesItsCheckMark) {
  CField* f = Add(RECT{100, 100, 200, 150});
  Click(POINT{150, 125});
  frame->StateChanged();
  EXPECT_FALSE(frame->Action(cmd::kAlignToLabel)->isChecked());
  ASSERT_TRUE(frame->Execute(cmd::kAlignToLabel));
  EXPECT_TRUE(frame->Action(cmd::kAlignToLabel)->isChecked());
  ASSERT_TRUE(frame->Execute(cmd::kAlignLeft));
  EXPECT_EQ(f->Record().box.left, 0);
  ASSERT_TRUE(frame->Execute(cmd::kAlignToLabel));
  EXPECT_FALSE(frame->Action(cmd::kAlignToLabel)->isChecked());
}

TEST_F(EditingFixture, TurningTheLabelIsOneUndoStep) {
  Label().Record().width = 1000;
  Label().Record().height = 500;
  Add(RECT{100, 100, 200, 150});
  Add(RECT{300, 100, 400, 150});
  frame->StateChanged();
  ASSERT_TRUE(frame->Execute(cmd::kRotateLabel));
  EXPECT_EQ(Label().Record().width, 500);
  EXPECT_EQ(Label().Record().height, 1000);
  EXPECT_EQ(UndoSteps(), 1);
  ASSERT_TRUE(frame->Execute(cmd::kUndo));
  EXPECT_EQ(UndoSteps(), 0);
  // a selected field turned a quarter, one step too
  CField* f = Label().GetFieldAt(0);
  Click(POINT{f->Record().box.left + 5, f->Record().box.top + 5});
  const RECT before = f->Record().box;
  ASSERT_TRUE(frame->Execute(cmd::kRotateSelectedItem));
  EXPECT_EQ(f->Record().box.right - f->Record().box.left, before.bottom - before.top);
  EXPECT_EQ(f->Record().box.bottom - f->Record().box.top, before.right - before.left);
  EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(EditingFixture, OrderZoomAndSidesCommands) {
  Add(RECT{100, 100, 200, 150});
  CField* last = Add(RECT{300, 100, 400, 150});
  Label().FieldList().FldSetFieldMainSelected(last);
  Label().Data().selectionCount = 1;
  frame->StateChanged();
  doc->SetModifiedFlag(false);
  commands->FieldOrder(cmd::kOrderToEnd);
  EXPECT_EQ(Label().FieldList().FldGetLastField(), last);
  EXPECT_FALSE(doc->IsModified());

  commands->Zoom(cmd::kZoomActual);
  commands->Zoom(cmd::kZoomOut);
  EXPECT_EQ(Label().View().zoomFactor, 1);
  for (int i = 0; i < 20; ++i) commands->Zoom(cmd::kZoomIn);
  EXPECT_EQ(View().Zoom(), designer::geom::kMaxZoom);

  const std::uint32_t flags = Label().Record().flags;
  commands->Sides(cmd::kFrontBack);  // single-sided: a beep, nothing changes
  EXPECT_EQ(Label().Record().flags, flags);
}

// Cut, copy and paste as the ribbon, the framework's numbers and the keys reach them: each
// enabled by its rule, and what it does to the label.
TEST_F(EditingFixture, ClipboardCommandsRunThroughTheCommandMap) {
  QApplication::clipboard()->clear();
  CField* f = Add(RECT{100, 100, 200, 150});
  frame->StateChanged();
  EXPECT_FALSE(frame->Action(cmd::kCopy)->isEnabled());  // nothing selected
  EXPECT_FALSE(frame->Action(cmd::kPaste)->isEnabled());  // nothing on the clipboard
  Click(POINT{150, 125});
  ASSERT_EQ(f->IsFieldSelected(), 2);
  ASSERT_TRUE(frame->Execute(cmd::kStdCopy));
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(designer::kFieldsMime));
  EXPECT_TRUE(frame->Action(cmd::kPaste)->isEnabled());
  doc->SetModifiedFlag(false);
  ASSERT_TRUE(frame->Execute(cmd::kPaste));
  ASSERT_EQ(Label().GetNoFields(), 2);
  CField* pasted = Label().GetSelectedField();
  ASSERT_NE(pasted, f);
  EXPECT_EQ(pasted->Record().box.left, 160);  // two steps from a copy
  EXPECT_EQ(pasted->Record().box.top, 160);
  EXPECT_TRUE(doc->IsModified());
  // a cut takes the selected field away; its paste comes one step on
  ASSERT_TRUE(frame->Execute(cmd::kCut));
  EXPECT_EQ(Label().GetNoFields(), 1);
  EXPECT_EQ(Label().GetSelectedField(), nullptr);
  ASSERT_TRUE(frame->Execute(cmd::kStdPaste));
  ASSERT_EQ(Label().GetNoFields(), 2);
  EXPECT_EQ(Label().GetSelectedField()->Record().box.left, 190);
  // under the edit lock nothing of it is enabled or runs
  state->editLock = true;
  frame->StateChanged();
  for (int c : {cmd::kCut, cmd::kCopy, cmd::kPaste, cmd::kStdCut, cmd::kStdPaste}) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(frame->Action(c)->isEnabled());
    EXPECT_FALSE(frame->Execute(c));
  }
  EXPECT_EQ(Label().GetNoFields(), 2);
  state->editLock = false;
}

// The four label picture commands, also under the edit lock: the label on the clipboard,
// framed or not.
TEST_F(EditingFixture, LabelPictureCommandsPutTheLabelOnTheClipboard) {
  Add(RECT{100, 100, 300, 200});
  const QSize size = View().LabelImage().size();
  state->editLock = true;
  frame->StateChanged();
  struct Case {
    int command;
    bool framed;
  } cases[] = {{cmd::kImageCopy, false}, {cmd::kImageCopyFramed, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    QApplication::clipboard()->clear();
    EXPECT_TRUE(frame->Action(c.command)->isEnabled());
    ASSERT_TRUE(frame->Execute(c.command));
    const QImage image = QApplication::clipboard()->image();
    ASSERT_EQ(image.size(), size);
    EXPECT_EQ(QColor(image.pixel(1, size.height() / 2)) == Qt::black, c.framed);
    EXPECT_EQ(QColor(image.pixel(size.width() - 2, 1)) == Qt::black, c.framed);
  }
  state->editLock = false;
  docs->CloseDocument(doc, true);
  QApplication::processEvents();
  frame->StateChanged();
  for (int c : {cmd::kImageCopy, cmd::kImageCopyFramed, cmd::kImageSave, cmd::kImageSaveFramed})
    EXPECT_FALSE(frame->Action(c)->isEnabled()) << c;
}

// The label format command opens the sheet on the active label: OK takes its size and
// marks the label modified, Cancel changes nothing; under the edit lock it does not run.
TEST_F(EditingFixture, TheLabelFormatCommandRunsTheSheetOnTheActiveLabel) {
  state->setup.Data().Metric = 1;
  bool accept = true;
  int opened = 0;
  designer::InstallLabelFormatCommand(*docs, *host, [&](designer::CPrpFormatSheet& sheet) {
    ++opened;
    sheet.PrinterPage()->askAcceptOrFit = [](int) { return 1; };
    sheet.FillPages();
    sheet.show();
    ui::Control<QLineEdit>(sheet.SizePage(), 951)->setText("60.0");
    ui::Control<QLineEdit>(sheet.SizePage(), 952)->setText("40.0");
    accept ? sheet.accept() : sheet.reject();
    return sheet.result();
  });
  frame->StateChanged();
  EXPECT_TRUE(frame->Action(cmd::kLabelFormat)->isEnabled());
  accept = false;
  doc->SetModifiedFlag(false);
  ASSERT_TRUE(frame->Execute(cmd::kLabelFormat));
  EXPECT_EQ(Label().Record().width, 1000);
  EXPECT_FALSE(doc->IsModified());
  accept = true;
  ASSERT_TRUE(frame->Execute(cmd::kLabelFormat));
  EXPECT_EQ(Label().Record().width, 600);
  EXPECT_EQ(Label().Record().height, 400);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(View().LabelPixels(), QSize(int(std::ceil(600 * View().PixelsPerTenth())) + 2 * View().Margin(),
                                         int(std::ceil(400 * View().PixelsPerTenth())) + 2 * View().Margin()));
  state->editLock = true;
  frame->StateChanged();
  EXPECT_FALSE(frame->Execute(cmd::kLabelFormat));
  EXPECT_EQ(opened, 2);
  state->editLock = false;
  frame->StateChanged();

  // the new-label command sets its label up in the sheet; cancelled, the label goes again
  const std::size_t windows = docs->Documents().size();
  for (bool take : {false, true}) {
    SCOPED_TRACE(take);
    accept = take;
    ASSERT_TRUE(frame->Execute(cmd::kNewLabel));
    ASSERT_EQ(docs->Documents().size(), windows + 1);
    QApplication::processEvents();
    EXPECT_EQ(docs->Documents().size(), take ? windows + 1 : windows);
  }
  EXPECT_EQ(opened, 4);
  EXPECT_EQ(docs->Active()->Label()->Record().width, 600);
  EXPECT_FALSE(docs->Active()->IsModified());
}

// The grid and field border switches carry their check marks from the settings they toggle.
TEST_F(EditingFixture, ViewSwitchesShowTheirSettingAsACheckMark) {
  auto& setup = state->setup.Data();
  for (auto [command, value] : {std::pair{int(cmd::kShowGrid), &setup.ShowGrid},
                                std::pair{int(cmd::kShowBorders), &setup.ShowFieldBorder}}) {
    SCOPED_TRACE(command);
    const bool before = *value != 0;
    ASSERT_TRUE(frame->Execute(command));
    EXPECT_EQ(*value != 0, !before);
    EXPECT_EQ(frame->Action(command)->isChecked(), !before);
    ASSERT_TRUE(frame->Execute(command));
    EXPECT_EQ(frame->Action(command)->isChecked(), before);
  }
}

TEST_F(EditingFixture, UnderTheEditLockSelectionWorksAndEditsAreRefused) {
  CField* f = Add(RECT{100, 100, 300, 200});
  state->editLock = true;
  Click(POINT{200, 150});
  EXPECT_EQ(f->IsFieldSelected(), 2);
  Key(Qt::Key_Right);
  Key(Qt::Key_Delete);
  EXPECT_EQ(f->Record().box.left, 100);
  EXPECT_EQ(Label().GetNoFields(), 1);
  state->editLock = false;
}

}  // namespace

namespace {

TEST_F(EditingFixture, AnotherProgramsSaveWritesInsideTheLabelFolderAndAnswers) {
  Add(RECT{100, 100, 300, 200});
  const std::filesystem::path folder = inst.tmp / "labels";
  std::filesystem::create_directories(folder);
  const std::u16string dir = plat::WideFromPath(folder);
  std::copy(dir.begin(), dir.end(), state->setup.Data().LabelDirectory);
  state->setup.Data().LabelDirectory[dir.size()] = 0;
  EXPECT_EQ(Label().SaveCurrentLabel(1, "Remote.lbld"), 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "Remote.lbld"));
  EXPECT_EQ(Label().SaveCurrentLabel(0, "../Outside.lbld"), 0);
  EXPECT_FALSE(std::filesystem::exists(inst.tmp / "Outside.lbld"));
  // a folder that cannot be written: the requester hears the failure
  std::filesystem::create_directories(folder / "locked");
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {
    EXPECT_EQ(Label().SaveCurrentLabel(0, "locked/No.lbld"), 0);
  }
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
}

}  // namespace

namespace {

TEST_F(EditingFixture, AGraphicFieldComesFromItsPictureOrNotAtAll) {
  const std::filesystem::path picture = inst.tmp / "logo.bmp";
  QImage image(40, 20, QImage::Format_Mono);
  image.fill(1);
  ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "BMP"));
  doc->SetModifiedFlag(false);
  EXPECT_FALSE(commands->NewGraphicField(QString::fromStdString((inst.tmp / "missing.bmp").string())));
  EXPECT_EQ(Label().GetNoFields(), 0);
  EXPECT_FALSE(doc->IsModified());
  ASSERT_TRUE(commands->NewGraphicField(QString::fromStdString(picture.string())));
  EXPECT_EQ(Label().GetNoFields(), 1);
  EXPECT_EQ(sheets, 0);  // no sheet for a picture
  EXPECT_TRUE(doc->IsModified());
  ASSERT_TRUE(frame->Execute(cmd::kUndo));
  EXPECT_EQ(Label().GetNoFields(), 0);
  // on a view turned a quarter the picture is turned back, so that it shows upright
  auto pictureSize = [](CField* f) {
    BITMAP bm{};
    GetObject(static_cast<CFldGraphic*>(f)->Picture(), sizeof bm, &bm);
    return std::pair{int(bm.bmWidth), int(bm.bmHeight)};
  };
  for (auto [turns, size] : {std::pair{0, std::pair{40, 20}}, std::pair{1, std::pair{20, 40}}}) {
    SCOPED_TRACE(turns);
    View().SetViewRotation(turns);
    ASSERT_TRUE(commands->NewGraphicField(QString::fromStdString(picture.string())));
    EXPECT_EQ(pictureSize(Label().GetSelectedField()), size);
  }
}

}  // namespace

namespace {

TEST_F(EditingFixture, SizingAtAHandleIsOneUndoStepAndAStillPressNone) {
  CField* f = Add(RECT{100, 100, 300, 200});
  Click(POINT{200, 150});
  ASSERT_EQ(f->IsFieldSelected(), 2);
  // a press on the right edge's handle without a move changes nothing
  Click(POINT{300, 150});
  EXPECT_EQ(UndoSteps(), 0);
  EXPECT_EQ(f->IsFieldSelected(), 2);
  QTest::mousePress(View().viewport(), Qt::LeftButton, {}, Pixel(POINT{300, 150}));
  QMouseEvent move(QEvent::MouseMove, QPointF(Pixel(POINT{400, 150})), QPointF(), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(View().viewport(), &move);
  QTest::mouseRelease(View().viewport(), Qt::LeftButton, {}, Pixel(POINT{400, 150}));
  EXPECT_NEAR(f->Record().box.right, 400, 3);
  EXPECT_EQ(f->Record().box.left, 100);
  EXPECT_EQ(UndoSteps(), 1);
  ASSERT_TRUE(frame->Execute(cmd::kUndo));
  EXPECT_EQ(f->Record().box.right, 300);
}

}  // namespace

namespace {

// The handles sit on the corners of the field as the engine draws it on a turned view.
TEST_F(EditingFixture, HandlesSitOnTheDrawnCornersOfTheField) {
  View().SetViewRotation(1);
  CField* f = Add(RECT{200, 100, 400, 300});
  Label().FieldList().FldSetFieldMainSelected(f);
  Label().Data().selectionCount = 1;
  View().LabelChanged();
  const QImage shot = View().viewport()->grab().toImage();
  for (POINT corner : {POINT{200, 100}, POINT{400, 300}}) {
    const QPoint at = Pixel(corner);
    // a filled square: the same colour around the point, another one beyond it
    EXPECT_EQ(shot.pixel(at + QPoint(1, 1)), shot.pixel(at - QPoint(1, 1)));
    EXPECT_NE(shot.pixel(at), shot.pixel(at + QPoint(6, 6)));
  }
  // the frame the engine drew runs through the point the mapping gives for an edge
  const QPoint edge = Pixel(POINT{250, 100});
  bool drawn = false;
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) drawn = drawn || qGray(shot.pixel(edge + QPoint(dx, dy))) > 150;
  EXPECT_TRUE(drawn) << edge.x() << "," << edge.y();
}

}  // namespace

namespace {

// Dark pixels of the view along one label row between two label columns.
int DarkPixels(const QImage& shot, const std::function<QPoint(POINT)>& pixel, int y, int from, int to) {
  int dark = 0;
  const QPoint a = pixel(POINT{from, y}), b = pixel(POINT{to, y});
  for (int x = std::min(a.x(), b.x()); x <= std::max(a.x(), b.x()); ++x)
    if (shot.rect().contains(QPoint(x, a.y())) && qGray(shot.pixel(x, a.y())) < 80) ++dark;
  return dark;
}

// While a linear barcode is sized, the view shows it drawn at the size the mouse gives; the
// field itself is as it was until the release, and Undo goes back to that.
TEST_F(EditingFixture, ABarcodeBeingSizedIsShownAtTheDraggedSize) {
  ASSERT_TRUE(commands->NewField(kFieldBarcode));
  auto* bar = dynamic_cast<CFld1DBar*>(Label().GetSelectedField());
  ASSERT_NE(bar, nullptr);
  bar->SetFieldContent(u"12345670", nullptr);
  bar->ResizeModifiedBarField(1, nullptr);
  View().LabelChanged();
  const RECT start = bar->Record().box;
  const int barHeight = bar->Bar().barHeight;
  const int middle = (start.left + start.right) / 2, below = start.bottom + 100;
  ASSERT_LT(start.bottom + 200, Label().Record().height);
  auto pixel = [this](POINT p) { return Pixel(p); };
  EXPECT_GT(DarkPixels(View().viewport()->grab().toImage(), pixel, start.top + 20, start.left + 5, start.right), 10);
  EXPECT_EQ(DarkPixels(View().viewport()->grab().toImage(), pixel, below, start.left + 5, start.right), 0);

  QTest::mousePress(View().viewport(), Qt::LeftButton, {}, Pixel(POINT{middle, start.bottom}));
  QMouseEvent move(QEvent::MouseMove, QPointF(Pixel(POINT{middle, start.bottom + 150})), QPointF(), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(View().viewport(), &move);
  EXPECT_GT(DarkPixels(View().viewport()->grab().toImage(), pixel, below, start.left + 5, start.right), 10);
  EXPECT_EQ(bar->Record().box.bottom, start.bottom);
  EXPECT_EQ(bar->Bar().barHeight, barHeight);

  QTest::mouseRelease(View().viewport(), Qt::LeftButton, {}, Pixel(POINT{middle, start.bottom + 150}));
  EXPECT_NEAR(bar->Record().box.bottom, start.bottom + 150, 10);
  EXPECT_GT(bar->Bar().barHeight, barHeight);
  ASSERT_TRUE(frame->Execute(cmd::kUndo));
  EXPECT_EQ(bar->Bar().barHeight, barHeight);
  EXPECT_EQ(bar->Record().box.bottom, start.bottom);
}

// A right-aligned text of a fixed font sized shorter than its text grows back to hold it at
// the release, keeping its right edge; Undo gives the box before the sizing.
TEST_F(EditingFixture, ATextSizedShorterThanItsTextGrowsBackToIt) {
  auto* text = dynamic_cast<CFldText*>(Label().GetNewFieldFromType(kFieldText));
  ASSERT_NE(text, nullptr);
  text->SetFieldContent(u"A much longer text than the box", nullptr);
  text->Text().alignment = 2;
  text->Text().optionFlags |= kOptFontFixed;
  text->Record().box = RECT{100, 100, 700, 160};
  Label().AddFieldEx(text, 0, 0);
  const LONG length = text->MeasureText(u"A much longer text than the box").cx;
  ASSERT_GT(length, 150);
  ASSERT_LT(length, 600);
  Click(POINT{600, 130});
  ASSERT_EQ(text->IsFieldSelected(), 2);
  QTest::mousePress(View().viewport(), Qt::LeftButton, {}, Pixel(POINT{100, 130}));
  QMouseEvent move(QEvent::MouseMove, QPointF(Pixel(POINT{650, 130})), QPointF(), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(View().viewport(), &move);
  QTest::mouseRelease(View().viewport(), Qt::LeftButton, {}, Pixel(POINT{650, 130}));
  EXPECT_EQ(text->Record().box.right, 700);
  EXPECT_EQ(text->Record().box.left, 700 - length);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(UndoSteps(), 1);
  ASSERT_TRUE(frame->Execute(cmd::kUndo));
  EXPECT_EQ(text->Record().box.left, 100);
}

}  // namespace
