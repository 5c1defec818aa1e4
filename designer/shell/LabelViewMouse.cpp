#include "designer/shell/LabelViewMouse.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/DesignerTextIds.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "engine/core/pages/DualPage.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"

namespace designer {
namespace {

// Half the side of a handle in pixels: (icon size + 7) / 12 for 32-pixel icons.
constexpr int kHandleHalf = (32 + 7) / 12;

// Driver event codes of a mouse event offered to the driver first.
constexpr int kDriverLeftPress = 10, kDriverLeftRelease = 11, kDriverRightPress = 12, kDriverRightRelease = 13;

QColor HandleColour(CField* f) {
  if (f->GetLocked()) return QColor(255, 0, 0);
  if (f->IsPrinterEmbedded()) return QColor(79, 189, 129);
  return QColor(79, 129, 189);
}

Qt::CursorShape Shape(geom::Cursor c) {
  switch (c) {
    case geom::Cursor::SizeNwSe: return Qt::SizeFDiagCursor;
    case geom::Cursor::SizeNeSw: return Qt::SizeBDiagCursor;
    case geom::Cursor::SizeNs: return Qt::SizeVerCursor;
    case geom::Cursor::SizeWe: return Qt::SizeHorCursor;
    case geom::Cursor::SizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

LabelViewEditing::LabelViewEditing(COVNView& view) : QObject(&view), view_(view) {
  CMouseFieldHandle::Hooks& hooks = handler_.GetHooks();
  hooks.redraw = [this] { view_.SelectionChanged(); };
  hooks.capture = [this](bool take) {
    if (take)
      view_.viewport()->grabMouse();
    else
      view_.viewport()->releaseMouse();
  };
  hooks.modified = [this] { modifiedByGesture_ = true; };
  hooks.fieldItemChanged = [this](CField* f) {
    if (view_.Document().Hub().Panes().updateFieldItem) view_.Document().Hub().Panes().updateFieldItem(f);
  };
  hooks.selectionChanged = [this] {
    view_.SelectionChanged();
    view_.Document().Hub().Frame().StateChanged();
  };
  hooks.editLock = [this] { return EditLock(); };
  hooks.samePixel = [this](POINT a, POINT b) {
    const geom::ViewMapping m = Mapping();
    const POINT pa = m.ToClient(a), pb = m.ToClient(b);
    return pa.x == pb.x && pa.y == pb.y;
  };
  hooks.drawSelectedNow = [this] {
    if (view_.window()->isMinimized()) return false;
    view_.DrawSelectedNow();
    return true;
  };
  view_.viewport()->installEventFilter(this);
  view_.installEventFilter(this);
  view_.viewport()->setMouseTracking(true);
}

void LabelViewEditing::Bind(CLabel* label) {
  label_ = label;
  handler_.Bind(label);
}

bool LabelViewEditing::EditLock() const { return view_.Document().Hub().EditLock(); }

geom::ViewMapping LabelViewEditing::Mapping() const {
  geom::ViewMapping m;
  m.pixelsPerUnit = view_.PixelsPerTenth();
  if (!label_) return m;
  m.quarterTurns = label_->Extra().viewRotation;
  m.width = label_->Record().width;
  m.height = label_->Record().height;
  if (ShowsBothSides(*label_) && !label_->DualPage().IsExpanded()) m.width = 2 * m.width + 100;
  m.origin = POINT{view_.Ruler().LeftWidth() - view_.horizontalScrollBar()->value() + view_.Margin(),
                   view_.Ruler().TopHeight() - view_.verticalScrollBar()->value() + view_.Margin()};
  return m;
}

// A back-side field where the view shows it: with both sides shown and the label not
// widened for an operation, the back page lies to the right of the front page.
RECT LabelViewEditing::DisplayBox(CField* f) const {
  RECT box = f->Record().box;
  if (ShowsBothSides(*label_) && !label_->DualPage().IsExpanded() && f->IsFieldOnBackSide())
    box = geom::Offset(box, label_->Record().width + 100, 0);
  return box;
}

POINT LabelViewEditing::ToLabel(QPoint p) const { return Mapping().ToLabel(POINT{p.x(), p.y()}); }

CField* LabelViewEditing::MainField() const {
  const std::vector<CField*> selected = handler_.SelectedFields();
  return selected.empty() ? nullptr : selected.front();
}

void LabelViewEditing::Changed() {
  if (modifiedByGesture_) view_.Document().SetModifiedFlag(true);
  modifiedByGesture_ = false;
  view_.LabelChanged();
  view_.Document().Hub().Frame().StateChanged();
}

bool LabelViewEditing::DriverClaims(int event, QPoint point, bool doubleClick) {
  if (!label_ || !label_->Printer().MouseClick()) return false;
  void* window = reinterpret_cast<void*>(static_cast<std::intptr_t>(view_.winId()) | (doubleClick ? 1 : 0));
  return label_->LetPrinterHandleMouseClick(window, POINT{point.x(), point.y()}, event) == 1;
}

void LabelViewEditing::PaintHandles(QPainter& p) {
  if (!label_) return;
  const geom::ViewMapping m = Mapping();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  bool first = true;
  for (CField* f : handler_.SelectedFields()) {
    const RECT box = m.ToClient(DisplayBox(f));
    const QColor colour = HandleColour(f);
    for (int code : {geom::kTopLeft, geom::kTopRight, geom::kBottomRight, geom::kBottomLeft, geom::kLeftMiddle,
                     geom::kTopMiddle, geom::kRightMiddle, geom::kBottomMiddle}) {
      const POINT c = geom::HandleCentre(box, code);
      const QRect square(c.x - kHandleHalf, c.y - kHandleHalf, 2 * kHandleHalf + 1, 2 * kHandleHalf + 1);
      p.setPen(first ? QPen(Qt::black, 1) : QPen(colour, 1));
      p.setBrush(first ? colour : QColor(Qt::white));
      p.drawRect(square.adjusted(0, 0, -1, -1));
    }
    first = false;
  }
  // the frame or the band that follows the mouse while the button is held
  if (handler_.pressFlag && handler_.OperationUnderWay()) {
    const RECT t = handler_.mode == CMouseFieldHandle::kModeSizing ? sizing_ : handler_.Tracked();
    const RECT r = m.ToClient(t);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
  }
  p.restore();
}

bool LabelViewEditing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_.viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) OnLeftPress(e, event->type() == QEvent::MouseButtonDblClick);
        if (e->button() == Qt::RightButton) OnRightPress(e);
        return true;
      }
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) OnLeftRelease(e);
        if (e->button() == Qt::RightButton) OnRightRelease(e);
        return true;
      }
      case QEvent::MouseMove: OnMouseMove(static_cast<QMouseEvent*>(event)); return true;
      default: return false;
    }
  }
  if (watched == &view_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
    return OnKey(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress);
  return false;
}

void LabelViewEditing::OnLeftPress(QMouseEvent* e, bool doubleClick) {
  if (!label_) return;
  if (doubleClick && EditLock()) return;
  CFieldList& list = label_->FieldList();
  if (!doubleClick && list.GetCount() == 0) return;
  const QPoint point = e->position().toPoint();
  if (DriverClaims(kDriverLeftPress, point, doubleClick)) return;
  handler_.shift = e->modifiers() & Qt::ShiftModifier;
  handler_.ctrl = e->modifiers() & Qt::ControlModifier;
  if (doubleClick) {
    handler_.pressFlag = false;
    handler_.EndOperation();
    if (handler_.Captured()) view_.viewport()->releaseMouse();
    CField* main = MainField();
    if (!main) {
      view_.Document().Hub().Frame().Execute(cmd::kLabelFormat);
    } else {
      EditSelectedFieldProperties(main);
    }
    UpdateMainFieldStatus();
    return;
  }
  handler_.pressFlag = true;
  handler_.mode = 0;
  if (!EditLock()) handler_.BeginOperation();
  const POINT lp = ToLabel(point);
  if (CField* f = MainField()) {
    const SIZE half = geom::HandleHalfSizeInLabelUnits(SIZE{kHandleHalf, kHandleHalf}, view_.PixelsPerTenth());
    hitHandle_ = geom::HitTestHandles(f->Record().box, lp, half);
    if (f->GetLocked() || f->Record().skipDisplay) hitHandle_ = 0;
    if (geom::IsSizingHandle(hitHandle_) && f->OkToResizeWithMouse() && !EditLock()) {
      handler_.mode = CMouseFieldHandle::kModeSizing;
      sizing_ = f->Record().box;
      bool failed = false;
      handler_.SizeFieldWithMouse(CMouseFieldHandle::kBegin, f, &sizing_, hitHandle_, &failed, lp);
      if (failed) handler_.mode = 0;
      sizingFrom_ = lp;
      sizingMoved_ = false;
    } else {
      handler_.ButtonDownAt(lp, nullptr);
    }
  } else {
    handler_.ButtonDownAt(lp, nullptr);
  }
  UpdateMainFieldStatus();
}

void LabelViewEditing::OnMouseMove(QMouseEvent* e) {
  if (!label_ || label_->FieldList().GetCount() == 0) return;
  const POINT lp = ToLabel(e->position().toPoint());
  handler_.shift = e->modifiers() & Qt::ShiftModifier;
  handler_.ctrl = e->modifiers() & Qt::ControlModifier;
  if (handler_.OperationUnderWay() && handler_.pressFlag && (e->buttons() & Qt::LeftButton)) {
    if (handler_.mode == CMouseFieldHandle::kModeSizing) {
      bool failed = false;
      sizingMoved_ = sizingMoved_ || lp.x != sizingFrom_.x || lp.y != sizingFrom_.y;
      handler_.SizeFieldWithMouse(CMouseFieldHandle::kTrack, MainField(), &sizing_, hitHandle_, &failed, lp);
    } else if (handler_.SelectionModeNow() == CMouseFieldHandle::kSelecting) {
      handler_.SetBandToPoint(lp);
    } else {
      handler_.TrackMove(lp);
      view_.viewport()->setCursor(Qt::SizeAllCursor);
    }
    view_.viewport()->update();
    return;
  }
  if (CField* f = MainField(); f && !f->GetLocked() && !f->Record().skipDisplay) {
    const SIZE half = geom::HandleHalfSizeInLabelUnits(SIZE{kHandleHalf, kHandleHalf}, view_.PixelsPerTenth());
    const int code = geom::HitTestHandles(DisplayBox(f), lp, half);
    view_.viewport()->setCursor(Shape(geom::CursorForHandle(geom::TurnHandle(code, label_->Extra().viewRotation))));
    return;
  }
  view_.viewport()->setCursor(Qt::ArrowCursor);
}

void LabelViewEditing::OnLeftRelease(QMouseEvent* e) {
  if (!label_) return;
  const QPoint point = e->position().toPoint();
  if (DriverClaims(kDriverLeftRelease, point, false)) return;
  if (label_->FieldList().GetCount() == 0 || !handler_.pressFlag) return;
  handler_.pressFlag = false;
  const POINT lp = ToLabel(point);
  if (handler_.mode == CMouseFieldHandle::kModeSizing)
    EndFieldSizing(lp);
  else
    handler_.EndSelect(lp);
  UpdateMainFieldStatus();
  handler_.EndOperation();
  Changed();
}

void LabelViewEditing::EndFieldSizing(POINT p) {
  CField* f = MainField();
  bool changed = false;
  if (f) {
    // the field's state before the sizing, kept only when the mouse moved at all
    const bool moved = sizingMoved_ || p.x != sizingFrom_.x || p.y != sizingFrom_.y;
    if (moved) handler_.RecordUndo(f, false);
    bool failed = false;
    changed = handler_.SizeFieldWithMouse(CMouseFieldHandle::kEnd, f, &sizing_, hitHandle_, &failed, p);
    // a text sized shorter than its text grows back to it; only after a real sizing, which
    // has recorded the field's undo point
    if (auto* text = dynamic_cast<CFldText*>(f); text && moved && text->AdjustFieldRectangeToIncludeText(nullptr))
      changed = true;
    f->UpdateStatusWindow();
  }
  handler_.mode = 0;
  view_.viewport()->releaseMouse();
  if (changed) modifiedByGesture_ = true;
}

void LabelViewEditing::OnRightPress(QMouseEvent* e) {
  if (!label_) return;
  view_.setFocus();
  if (EditLock()) return;
  const QPoint point = e->position().toPoint();
  if (DriverClaims(kDriverRightPress, point, false)) return;
  handler_.BeginOperation();
  handler_.mode = 0;
  handler_.shift = false;
  handler_.ButtonDownAt(ToLabel(point), nullptr);
  handler_.EndOperation();
  UpdateMainFieldStatus();
}

void LabelViewEditing::OnRightRelease(QMouseEvent* e) {
  if (!label_) return;
  // the release's point is a viewport point, converted as every other
  const QPoint point = e->position().toPoint();
  if (DriverClaims(kDriverRightRelease, point, false)) return;
  if (label_->FieldList().GetCount() > 0) handler_.EndSelect(ToLabel(point));
  UpdateMainFieldStatus();
  view_.SelectionChanged();
  if (EditLock()) return;
  CField* main = MainField();
  QMenu* menu = PopupMenu(main != nullptr, main && main->GetLocked());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(e->globalPosition().toPoint());
}

QMenu* LabelViewEditing::PopupMenu(bool onField, bool locked) {
  CMainFrame& frame = view_.Document().Hub().Frame();
  auto* menu = new QMenu(&view_);
  menu->setObjectName(QStringLiteral("fieldPopup"));
  auto add = [&](int id) {
    if (QAction* a = frame.Action(id)) menu->addAction(a);
  };
  if (locked) {
    add(cmd::kUnlockAll);
    return menu;
  }
  if (onField) {
    add(cmd::kCut);
    add(cmd::kCopy);
    add(cmd::kPaste);
    add(cmd::kDelete);
    menu->addSeparator();
    QAction* properties = menu->addAction(QStringLiteral("Properties..."));
    properties->setObjectName(QStringLiteral("properties"));
    connect(properties, &QAction::triggered, this, [this] {
      if (CField* f = MainField()) EditSelectedFieldProperties(f);
    });
    add(cmd::kLockSelected);
    add(cmd::kRotateSelected);
    menu->addSeparator();
    // the alignment pop-ups: to the main field, and to the label whatever the switch says;
    // their titles are the start-up's texts of those numbers
    LabelDocuments& hub = view_.Document().Hub();
    auto title = [&hub](int textNumber) {
      for (const MenuText& t : hub.State().menus.fieldPopupItems)
        if (t.id == textNumber) return QString::fromStdU16String(t.text);
      const auto& language = hub.State().language;
      return QString::fromStdU16String(language ? language->Text(textNumber) : std::u16string());
    };
    QMenu* align = menu->addMenu(title(text::IDS_ALIGN));
    align->setObjectName(QStringLiteral("alignPopup"));
    QMenu* toLabel = menu->addMenu(title(text::IDSR_ALIGN_TOLABEL));
    toLabel->setObjectName(QStringLiteral("alignToLabelPopup"));
    for (int id : {cmd::kAlignLeft, cmd::kAlignTop, cmd::kAlignRight, cmd::kAlignBottom, cmd::kAlignHCentre,
                   cmd::kAlignVCentre}) {
      QAction* command = frame.Action(id);
      if (!command) continue;
      align->addAction(command);
      QAction* relative = toLabel->addAction(command->text());
      relative->setData(id);
      connect(relative, &QAction::triggered, this, [&hub, id] {
        if (hub.alignFields) hub.alignFields(id, true);
      });
    }
    menu->addSeparator();
    for (int id : {cmd::kOrderLater, cmd::kOrderEarlier, cmd::kOrderToEnd, cmd::kOrderToStart}) add(id);
  } else {
    add(cmd::kPaste);
    add(cmd::kLabelFormat);
    add(cmd::kZoomIn);
    add(cmd::kZoomOut);
  }
  return menu;
}

void LabelViewEditing::UpdateMainFieldStatus() {
  if (CField* f = MainField()) f->UpdateStatusWindow();
}

}  // namespace designer
