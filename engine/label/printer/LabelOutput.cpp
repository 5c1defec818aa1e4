// The label's output to its driver: starting and ending a label (printing to a file named
// after the label when asked), and the drawing calls, which count the objects drawn for the
// print status window.
#include <string>
#include <string_view>

#include "engine/core/hostif/HostBlock.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/setup/SetupBlock.h"
#include "platform/file/Paths.h"
#include "platform/text/WideStrings.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/trace/Trace.h"

namespace {
constexpr int kCancelled = 1223;

std::u16string FolderOf(std::u16string_view path) {
  const std::u16string_view name = ovn::GetFileNamePart(path);
  std::u16string folder(path.substr(0, path.size() - name.size()));
  while (!folder.empty() && ovn::IsPathSeparator(folder.back())) folder.pop_back();
  return folder;
}

// The file must land in the chosen folder: a plain name, no folder parts.
bool PlainFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name.find(u"..") != std::u16string_view::npos) return false;
  for (char16_t c : name)
    if (ovn::IsPathSeparator(c) || c == 0) return false;
  return true;
}
}  // namespace

LabelPrinter CLabel::Printer() { return LabelPrinter(this, driver_ ? driver_->Host() : nullptr); }

LabelPrinter CLabel::LoadedPrinter() {
  return LabelPrinter(this, driver_ && driver_->DriverLoaded() ? driver_->Host() : nullptr);
}

int CLabel::ObjectDrawn(int answer) {
  if (gui_) {
    ++objectsDrawn_;
    tagHOSTBLOCK block;
    block.w[0] = static_cast<HostWord>(objectsDrawn_);
    gui_->Send(guiif::kObjectsDrawn, &block);
  }
  return answer;
}

int CLabel::OVNStartPrintLabel(const char16_t* output, const char16_t* labelPath, unsigned short copies, int height,
                               int width, unsigned char charTable, unsigned char speed, unsigned char density,
                               unsigned short cut) {
  // a port goes as it stands; only a file port named from the label is made anew
  const char16_t* port = output ? output : u"";
  std::u16string target;
  if (port[0] == u'*') {
    const std::u16string_view given(port);
    std::u16string name(ovn::GetFileNamePart(fileName_));
    char16_t unnamed[128] = {};
    if (workspace_) workspace_->Language().LoadTextString(engtext::IDS_UNTITLED, unnamed, 127);
    if (name == unnamed) {
      name += u" " + ovn::Utf8StringToWide(std::to_string(data_.labelNumber)) + u".";
    } else if (const auto dot = name.rfind(u'.'); dot != std::u16string::npos) {
      name.resize(dot + 1);
    }
    std::u16string folder;
    if (setupBlock_ && setupBlock_->FilePrintDirectory[0]) folder = setupBlock_->FilePrintDirectory;
    if (folder.empty()) folder = FolderOf(fileName_);
    if (folder.empty() && setupBlock_) folder = setupBlock_->LabelDirectory;
    if (!ovn::IsDirectoryWritable(folder)) {
      char16_t first[256] = {}, second[256] = {};
      if (workspace_) {
        workspace_->Language().LoadTextString(engtext::IDS_ERROR_OUTPUTFOLDERNOTWRITABLE, first, 255);
        workspace_->Language().LoadTextString(engtext::IDS_ERROR_CHOOSEANOTHERFOLDER, second, 255);
      }
      if (gui_) gui_->DisplayErrorMessage((std::u16string(first) + u"\r\n" + second).c_str());
      return kCancelled;
    }
    // The suffix comes from outside: it may only complete the name, never leave the folder.
    name += given.size() > 2 ? given.substr(2) : std::u16string_view();
    if (!PlainFileName(name)) {
      plat::Trace("LabelEngine", "print to file refused: the file name is not a plain name");
      return kCancelled;
    }
    target = ovn::CombinePath(name, folder);
    port = target.c_str();
  }
  const LabelPrinter host = LoadedPrinter();
  if (!host) return 0;
  if (objectsDrawn_ == 0 && labelPath && gui_) gui_->NotifyPrintStart(static_cast<HostWord>(objectsExpected_));
  return host.StartPrintLabel(port, labelPath, copies, height, width, charTable, speed, density, cut);
}

int CLabel::EndPrintLabel(unsigned short value) {
  const LabelPrinter host = LoadedPrinter();
  const int ended = host ? host.EndPrintLabel(value) : 0;
  if (objectsDrawn_ >= objectsExpected_ && gui_ && gui_->Send(guiif::kStatusWindowOpen, nullptr))
    gui_->Send(guiif::kCloseStatusWindow, nullptr);
  return ended;
}

int CLabel::NextLabel() {
  const LabelPrinter host = LoadedPrinter();
  return host ? host.NextLabel() : 0;
}

int CLabel::pBitBlt(int x, int y, void* bitmap) {
  const LabelPrinter host = LoadedPrinter();
  return ObjectDrawn(host ? host.BitBlt(x, y, bitmap) : 0);
}

int CLabel::pBarCode(RECT* box, int type, int w3, int w4, int w5, int w6, int rotation, const char16_t* data,
                     std::uint32_t extra) {
  const LabelPrinter host = LoadedPrinter();
  if (!host) return ObjectDrawn(0);
  type = CompatibleBarcodeType(type);
  if (type == 118) type = 101;
  return ObjectDrawn(host.Barcode(box, type, w3, w4, w5, w6, rotation, data, extra));
}

int CLabel::pText(RECT* box, const char16_t* text, int attributes, int style, int widthCode, int heightCode,
                  int font, int rotation, int spacing, std::intptr_t dc, int styleHigh) {
  const LabelPrinter host = LoadedPrinter();
  const int combined = (style & 0xFF) | ((styleHigh & 0xFF) << 8);
  return ObjectDrawn(
      host ? host.Text(box, text, attributes, combined, widthCode, heightCode, font, rotation, spacing, dc) : 0);
}

int CLabel::pRectangle(RECT* box, int thickness, int lineStyle) {
  const LabelPrinter host = LoadedPrinter();
  return ObjectDrawn(host ? host.Rectangle(box, thickness, lineStyle) : 0);
}

int CLabel::pCircle(RECT* box, int thickness, int value, int filled, int pen, int fill) {
  const LabelPrinter host = LoadedPrinter();
  return ObjectDrawn(host ? host.Circle(box, thickness, value, filled, pen, fill) : 0);
}

int CLabel::pLine(RECT* box, int rotation, int lineStyle) {
  const LabelPrinter host = LoadedPrinter();
  return ObjectDrawn(host ? host.Line(box, rotation, lineStyle) : 0);
}

std::intptr_t CLabel::FieldFont(std::intptr_t dc, const char16_t* name, int font, int widthCode, int heightCode,
                                int style, int rotation, int spacing, int fontHigh) {
  const LabelPrinter host = LoadedPrinter();
  const int combined = (font & 0xFF) | ((fontHigh & 0xFF) << 8);
  return host ? host.FieldFont(dc, name, combined, widthCode, heightCode, style, rotation, spacing) : 0;
}

int CLabel::PrinterEnumFonts(char16_t* name, int size, int index) {
  if (!driver_ || !driver_->DriverLoaded()) return 0;
  return driver_->PrinterEnumFonts(name, size, index);
}

void CLabel::GetPrintOrigin(int value, int rotation, RECT* box, int* x, int* y) {
  if (const LabelPrinter host = LoadedPrinter()) host.PrintOrigin(value, rotation, box, x, y);
}

int CLabel::GetBarCodeHeight(int height, int moduleWidth, int humanReadable) {
  const LabelPrinter host = LoadedPrinter();
  return host ? host.BarCodeHeight(height, moduleWidth, humanReadable) : 0;
}

int CLabel::GetPrintMaxWidth() {
  const LabelPrinter host = LoadedPrinter();
  return host ? host.PrintMaxWidth() : 0;
}

int CLabel::GetPrintMaxHeight() {
  const LabelPrinter host = LoadedPrinter();
  return host ? host.PrintMaxHeight() : 0;
}
