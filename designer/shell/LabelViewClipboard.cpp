#include "designer/shell/LabelViewClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <memory>
#include <vector>

#include "designer/shell/ClipboardFormats.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/LabelViewDrop.h"
#include "designer/shell/LabelViewMouse.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/fields/FldGraphic.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"
#include "platform/memory/GlobalMem.h"
#include "platform/trace/Clock.h"

namespace designer {
namespace {

void LabelViewClipboardShowError(COVNView& view, int text) {
  LabelDocuments& hub = view.Document().Hub();
  if (!hub.State().message) return;
  hub.State().message(TaskMessage{hub.Text(text), hub.Text(engtext::IDS_ERROR), kIconError, kButtonsOk});
}

// The field's clipboard object as bytes; empty when it could not be made.
std::vector<std::uint8_t> ObjectOf(CField* field) {
  plat::GlobalHolder object(field->MakeClipFieldObject(0));
  if (!object.get()) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(plat::GlobalLock(object.get()));
  std::vector<std::uint8_t> out;
  fieldblock::Record r;
  // the object's head says how much of the (possibly rounded) block is the object
  if (bytes && fieldblock::ReadRecord(bytes, plat::GlobalSize(object.get()), &r)) out.assign(bytes, bytes + r.size);
  plat::GlobalUnlock(object.get());
  return out;
}

// A new field of the record's type filled from a copy of the record; null for a type the
// label does not know.
CField* FieldFromRecord(CLabel& label, const std::vector<std::uint8_t>& object, int type) {
  CField* field = label.GetNewFieldFromType(type);
  if (!field) return nullptr;
  field->PasteField(reinterpret_cast<const tagCLIP_FIELD*>(object.data()));
  return field;
}

}  // namespace

bool CopyFieldsToClipboard(COVNView& view, bool copy) {
  CLabel* label = view.Label();
  if (!label) return false;
  const std::vector<CField*> selected = view.Editing().Handler().SelectedFields();
  if (selected.empty()) return false;
  ClipState& state = view.Clip();
  label->CalcLeftTopRect(&state.copiedTopLeft);
  label->CalcRightBottomRect(&state.copiedBottomRight);
  std::vector<std::vector<std::uint8_t>> objects;
  for (CField* f : selected) {
    objects.push_back(ObjectOf(f));
    if (objects.back().empty()) {
      LabelViewClipboardShowError(view, engtext::IDS_NOMEMORY);
      return false;
    }
  }
  const std::uint32_t stamp = plat::TickCount();
  const std::vector<std::uint8_t> block = fieldblock::Write(stamp, objects);
  auto mime = std::make_unique<QMimeData>();
  mime->setData(kFieldsMime, QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())));
  // a single picture also goes as a picture, for other programs
  if (selected.size() == 1 && selected[0]->Record().fieldType == kFieldGraphic) {
    if (HBITMAP picture = static_cast<CFldGraphic*>(selected[0])->Picture()) {
      const QImage image = plat::gdi::ImageFromBitmap(picture);
      if (!image.isNull()) mime->setImageData(image);
    }
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    LabelViewClipboardShowError(view, engtext::IDS_CLIPERROR);
    return false;
  }
  clipboard->setMimeData(mime.release());
  state.pasteRepeat = copy ? 1 : 0;
  state.clipStamp = stamp;
  return true;
}

int PasteFieldBlock(CLabel& label, ClipState& state, const fieldblock::Block& block) {
  if (block.stamp == state.clipStamp) {
    ++state.pasteRepeat;
  } else {
    state.pasteRepeat = 0;
    state.clipStamp = block.stamp;
  }
  const int rotation = label.Extra().viewRotation;
  const int width = label.Record().width, height = label.Record().height;
  int added = 0;
  for (const fieldblock::Record& r : block.records) {
    std::vector<std::uint8_t> copy(r.bytes, r.bytes + r.size);
    fieldblock::SetRecordBox(copy, fieldblock::PlacePasted(fieldblock::RecordBox(r), state.pasteRepeat, rotation,
                                                           width, height));
    CField* field = FieldFromRecord(label, copy, r.fieldType);
    if (!field) continue;
    label.AddFieldEx(field, 1, 1);
    field->SetFieldSelected(added == 0 ? 2 : 1);
    ++added;
  }
  label.FieldList().MarkChanged();
  label.Data().selectionCount = added;
  return added;
}

bool ClipboardCanPaste() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
  return mime && (mime->hasFormat(kFieldsMime) || mime->hasFormat(kFieldMime) || mime->hasImage());
}

bool PasteFromClipboard(COVNView& view) {
  CLabel* label = view.Label();
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
  if (!label || !mime || view.Document().Hub().EditLock()) return false;
  if (mime->hasFormat(kFieldsMime)) {
    const QByteArray bytes = mime->data(kFieldsMime);
    fieldblock::Block block;
    // a block that fails its checks is ignored
    if (!fieldblock::Read(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()), &block))
      return false;
    label->ClearSelection();
    const bool pasted = PasteFieldBlock(*label, view.Clip(), block) > 0;
    view.SelectionChanged();
    return pasted;
  }
  if (mime->hasFormat(kFieldMime)) {
    const QByteArray bytes = mime->data(kFieldMime);
    fieldblock::Record r;
    if (!fieldblock::ReadRecord(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()), &r))
      return false;
    const std::vector<std::uint8_t> copy(r.bytes, r.bytes + r.size);
    label->ClearSelection();
    CField* field = FieldFromRecord(*label, copy, r.fieldType);
    if (!field) return false;
    label->AddFieldEx(field, 1, 1);
    field->SetFieldSelected(2);
    label->Data().selectionCount = 1;
    view.SelectionChanged();
    return true;
  }
  if (mime->hasImage()) {
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    if (image.isNull()) return false;
    const bool mono = image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
    return InsertPictureField(view, plat::gdi::BitmapFromImage(image, mono), u"", std::nullopt);
  }
  return false;
}

}  // namespace designer
