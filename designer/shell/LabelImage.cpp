#include "designer/shell/LabelImage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include <string>
#include <vector>

#include "designer/shell/DesignerFileDialog.h"
#include "designer/shell/DesignerFiles.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/DesignerUtils.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "engine/core/graphics/Jpg.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "platform/ByteOrder.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QtBridge.h"
#include "platform/memory/GlobalMem.h"

namespace designer {
namespace {

bool SameNoCase(const std::u16string& a, const char16_t* b) {
  std::u16string lower = a;
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return lower == b;
}

std::vector<std::uint8_t> Dib(const QImage& image) {
  plat::gdi::OwnedBitmap bitmap(plat::gdi::BitmapFromImage(image.convertToFormat(QImage::Format_RGB32)));
  if (!bitmap) return {};
  HDC screen = GetDC(nullptr);
  std::vector<std::uint8_t> dib = plat::gdi::PackedDibFromBitmap(screen, bitmap.get(), 24);
  ReleaseDC(nullptr, screen);
  return dib;
}

// The view's repaints held back while the picture is made; let go on every way out.
class HoldViewUpdates {
 public:
  explicit HoldViewUpdates(CLabel& label) : label_(label) { ++label_.Data().holdViewUpdates; }
  ~HoldViewUpdates() {
    if (label_.Data().holdViewUpdates > 0) --label_.Data().holdViewUpdates;
  }

 private:
  CLabel& label_;
};

}  // namespace

bool SaveLabelImageFile(const QImage& image, const std::u16string& path, const std::u16string& extension, CJpg* jpg) {
  const std::vector<std::uint8_t> dib = Dib(image);
  plat::gdi::DibLayout layout;
  if (dib.empty() || !plat::gdi::ReadDibLayout(dib.data(), dib.size(), &layout)) return false;
  std::string bytes;
  if (SameNoCase(extension, u"bmp")) {
    const std::uint32_t offset = 14 + std::uint32_t(layout.headerSize) + std::uint32_t(layout.colors * layout.entrySize);
    std::uint8_t head[14] = {'B', 'M'};
    plat::PutLe32(head + 2, std::uint32_t(dib.size() + 14));
    plat::PutLe32(head + 10, offset);
    bytes.assign(reinterpret_cast<const char*>(head), sizeof head);
    bytes.append(reinterpret_cast<const char*>(dib.data()), dib.size());
  } else {
    if (!jpg) return false;
    plat::GlobalHolder block(plat::GlobalFromBytes(dib.data(), dib.size()));
    if (!block.get()) return false;
    bytes = jpg->jpgWriteToMemory(block.get());
    if (bytes.empty()) return false;
  }
  return plat::WriteFileAtomic(plat::PathFromWide(path), bytes);
}

bool CopyLabelImage(COVNView& view, bool withFrame, bool toFile) {
  CLabel* label = view.Label();
  if (!label) return false;
  LabelDocuments& hub = view.Document().Hub();
  auto show = [&](const std::u16string& text, int title, int icon) {
    if (hub.State().message) hub.State().message(TaskMessage{text, hub.Text(title), icon, kButtonsOk});
  };
  QImage image;
  {
    HoldViewUpdates hold(*label);
    image = view.LabelImage().convertToFormat(QImage::Format_RGB32);
  }
  if (image.isNull()) {
    show(hub.Text(toFile ? engtext::IDS_COULDNOTCREATEFILE : engtext::IDS_CLIPERROR), engtext::IDS_ERROR, kIconError);
    return false;
  }
  if (withFrame) {
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(1, 1, image.width() - 2, image.height() - 2));
  }
  if (!toFile) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
      show(hub.Text(engtext::IDS_CLIPERROR), engtext::IDS_ERROR, kIconError);
      return false;
    }
    clipboard->setImage(image);
    show(hub.Text(engtext::IDS_LABELSENTTOCLIPBOARD), engtext::IDS_INFORMATION, kIconInformation);
    return true;
  }
  const auto textOf = [&hub](int n) { return hub.Text(n); };
  CFileDialogEx dialog(false,
                       BuildFileFilter({{engtext::IDS_BMPFILES, u"*.BMP"}, {engtext::IDS_JPEGFILES, u"*.JPG"}}, textOf),
                       u"bmp|jpg|", hub.Text(engtext::IDS_GRAPHIC_DIALOG_FILE), &view);
  dialog.existsText1 = hub.Text(engtext::IDS_FILEALREADYEXIST);
  dialog.existsText2 = hub.Text(engtext::IDS_REPLACEPROMPT);
  // an existing picture is not replaced without a question
  dialog.checkExisting = true;
  dialog.overwritePrompt = true;
  dialog.message = hub.State().message;
  if (!dialog.DoModal()) return false;
  std::u16string path = dialog.PathName();
  std::u16string extension = FileExtension(path);
  if (extension.empty()) {
    extension = dialog.GetExtension(dialog.FilterIndex());
    path += u"." + extension;
  }
  CWorkspace* ws = label->GetWorkspace();
  if (!SaveLabelImageFile(image, path, extension, ws ? &ws->Jpg() : nullptr)) {
    show(hub.Text(engtext::IDS_COULDNOTCREATEFILE) + u"\r\n" + path, engtext::IDS_ERROR, kIconError);
    view.LabelChanged();
    return false;
  }
  show(hub.Text(engtext::IDS_LABELIMAGESAVEDINFILE) + u"\r\n" + path, engtext::IDS_OK, kIconInformation);
  return true;
}

}  // namespace designer
