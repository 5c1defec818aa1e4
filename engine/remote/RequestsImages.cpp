// Requests for a picture of the current label: a 24-bit bitmap, optionally as a BMP file
// image or a JPEG image and as hexadecimal or Base64 text, handed out in chunks of at most
// 15,728,640 bytes; the rest waits in the label's data until fetched or replaced.
#include <cstring>
#include <mutex>

#include "engine/label/barcode/BarUtils.h"
#include "engine/label/control/PendingPicture.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/graphics/Jpg.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/label/control/SrvExtProg.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/RequestHandlers.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace remotereq {

namespace {

constexpr std::uint32_t kChunkBytes = 15728640;
// Larger pictures are refused before anything is allocated.
constexpr std::uint64_t kMaxImageBytes = 256ull << 20;

std::string BlockBytes(plat::HGLOBAL block) {
  std::string out;
  if (const char* p = static_cast<const char*>(plat::GlobalLock(block))) {
    out.assign(p, plat::GlobalSize(block));
    plat::GlobalUnlock(block);
  }
  return out;
}

void DropPending(tagLABEL_DATA& data) { pendingpicture::Drop(data.remote); }

// The preconditions the three image requests share; false refuses the request.
bool ImagesAllowed(CommandCall& c, bool clearNewLabel) {
  if (!c.label) return false;
  if (clearNewLabel)
    if (CWorkspace* ws = c.ep.Workspace(); ws && ws->createdLabel) {
      ws->createdLabel = 0;
      if (CAppIf* app = c.ep.AppIf()) app->Send(appif::kLabelCreatedSinceScreen, nullptr);
    }
  return c.label->Printer().MouseClick() == 0;
}

// The bytes of a 24-bit picture of that many pixels; 0 when beyond the limit of every image request.
std::size_t ImageBytes(long width, long height) {
  if (width <= 0 || height <= 0) return 0;
  const std::uint64_t row = (std::uint64_t(width) * 3 + 3) & ~std::uint64_t(3);
  const std::uint64_t bytes = row * std::uint64_t(height);
  return bytes <= kMaxImageBytes ? std::size_t(bytes) : 0;
}

// Drawing holds the bitmap and its copy as a block.
std::size_t DrawingBytes(std::size_t image) { return 2 * image; }

// A large picture (a metafile, a large photo) takes long to draw: a label of one client is
// drawn while other clients are served.
bool DrawnAlone(CommandCall& c) {
  IRemoteLabelServices* services = c.ep.LabelServices();
  return services && services->LabelsOfOneClient();
}

// The label drawn at the size that fits the target, as a 24-bit bitmap block.
plat::HGLOBAL LabelDib(CommandCall& c, int width, int height, int option) {
  if (width <= 0 || height <= 0) return nullptr;
  const RECT target{0, 0, width, height};
  const SIZE size = c.label->SrvExtProg().LabelBitmapSize(target, 0);
  const std::size_t bytes = ImageBytes(size.cx, size.cy);
  if (!bytes) return nullptr;
  const pendingpicture::DrawingRoom room(DrawingBytes(bytes));
  if (!room) return nullptr;
  OneClientLabelWork alone(DrawnAlone(c));
  const plat::gdi::OwnedBitmap bitmap(c.label->SrvExtProg().ExLabelToBitmap(nullptr, target, option, 0));
  if (!bitmap) return nullptr;
  return CGraphUtils::DibFromBitmap(bitmap, 0, 24);
}

// The bitmap block as a BMP file image (format 1) or a JPEG image (format 2), then as text:
// Base64 (textForm 1) or two upper-case hexadecimal digits a byte (0). The input block is
// freed in every case.
plat::HGLOBAL MakeAsciiDataHandle(CommandCall& c, plat::HGLOBAL dib, int textForm, int format) {
  std::string bytes = BlockBytes(dib);
  plat::GlobalFree(dib);
  if (bytes.size() < 40) return nullptr;
  if (format == 1) {
    std::uint32_t header = 0;
    std::memcpy(&header, bytes.data(), 4);
    const std::uint32_t colours = std::uint32_t(CGraphUtils::PaletteSize(bytes.data()));
    const std::uint32_t fileSize = std::uint32_t(bytes.size()) + 14, offset = 14 + header + colours;
    std::string file = "BM";
    for (std::uint32_t v : {fileSize, 0u, offset})
      for (int i = 0; i < 4; ++i) file += char((v >> (8 * i)) & 0xFF);
    bytes = file + bytes;
  } else if (format == 2) {
    CWorkspace* ws = c.ep.Workspace();
    if (!ws) return nullptr;
    plat::HGLOBAL block = plat::GlobalFromBytes(bytes.data(), bytes.size());
    if (!block) return nullptr;
    std::string jpeg;
    {
      std::lock_guard lock(c.ep.ImageLock());
      jpeg = ws->Jpg().jpgWriteToMemory(block);
    }
    plat::GlobalFree(block);
    if (jpeg.empty()) return nullptr;
    bytes = std::move(jpeg);
  }
  std::string text;
  if (textForm == 1) {
    text.resize(4 * ((bytes.size() + 2) / 3) + 1);
    if (!CBarUtils::Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), text.data(),
                                 text.size()))
      return nullptr;
  } else {
    static const char* digits = "0123456789ABCDEF";
    text.reserve(bytes.size() * 2 + 1);
    for (unsigned char ch : bytes) {
      text += digits[ch >> 4];
      text += digits[ch & 15];
    }
    text += '\0';
  }
  return plat::GlobalFromBytes(text.data(), text.size());
}

// Hands out the first chunk of a new image; what does not fit waits in the label's data,
// replacing (and freeing) an image still pending there.
int FirstChunk(CommandCall& c, plat::HGLOBAL source) {
  if (!source) return 0;
  DropPending(c.data);
  const std::size_t total = plat::GlobalSize(source);
  if (total > UINT32_MAX) {
    plat::GlobalFree(source);
    return 0;
  }
  const std::uint32_t n = std::uint32_t(total), length = std::min(n, kChunkBytes);
  std::string chunk(8 + std::size_t(length), '\0');
  std::memcpy(chunk.data(), &n, 4);
  std::memcpy(chunk.data() + 4, &length, 4);
  if (const char* p = static_cast<const char*>(plat::GlobalLock(source))) {
    std::memcpy(chunk.data() + 8, p, length);
    plat::GlobalUnlock(source);
  }
  if (n > length) {
    // the rest waits for this session only while the sessions' pictures leave room
    if (!pendingpicture::Keep(c.data.remote, source, n - length, &c.ep)) return 0;
  } else {
    plat::GlobalFree(source);
  }
  return HandOut(c, chunk) ? 1 : 0;
}

}  // namespace

int Screen2Dib(CommandCall& c) {
  if (!ImagesAllowed(c, true)) return 0;
  const RECT& view = c.data.viewRect;
  return FirstChunk(c, LabelDib(c, view.right - view.left, view.bottom - view.top, 0));
}

int ExScreen2Dib(CommandCall& c) {
  if (!c.label) return 0;
  if (CAppIf* app = c.ep.AppIf()) app->ActivateLabel(c.label);
  if (!ImagesAllowed(c, true)) return 0;
  std::optional<int> width = Number(c.args), height = Number(c.args);
  if (!width || !height) return 0;
  std::optional<int> mode = Number(c.args);
  int option = 0, textForm = -1, format = 0;
  if (mode && *mode == -1) {
    option = Number(c.args).value_or(0) == 1 ? 1 : 0;
  } else if (mode && *mode == 1) {
    std::optional<int> form = Number(c.args), fmt = Number(c.args), opt = Number(c.args);
    if (!form || (*form != 0 && *form != 1)) return 0;
    if (!fmt || *fmt < 0 || *fmt > 2) return 0;
    textForm = *form;
    format = *fmt;
    option = opt && *opt == 1 ? 1 : 0;
  }
  plat::HGLOBAL dib = LabelDib(c, *width, *height, option);
  if (!dib) return 0;
  if (textForm >= 0) dib = MakeAsciiDataHandle(c, dib, textForm, format);
  return FirstChunk(c, dib);
}

int GetLabelObject(CommandCall& c) {
  std::optional<int> number = Number(c.args), width = Number(c.args), height = Number(c.args),
                     flags = Number(c.args);
  if (!number || !width || !height || !flags || !c.label) return 0;
  if (CField* field = c.label->GetArrayPosFromLogicalField(*number)) {
    // a field's picture is as large as asked: refused before anything is drawn
    const std::size_t bytes = ImageBytes(*width, *height);
    if (!bytes) return 0;
    plat::HGLOBAL dib = nullptr;
    {
      const pendingpicture::DrawingRoom room(DrawingBytes(bytes));
      if (!room) return 0;
      OneClientLabelWork alone(DrawnAlone(c));
      const plat::gdi::OwnedBitmap bitmap(
          c.label->SrvExtProg().FieldToBitmap(field, RECT{0, 0, *width, *height}, COLORREF(*flags)));
      if (!bitmap) return 0;
      dib = CGraphUtils::DibFromBitmap(bitmap, 0, 24);
    }
    return FirstChunk(c, dib);
  }
  // no such field: the whole label, drawn with the view's image rectangle set to the size
  const RECT kept = c.data.viewRect;
  c.data.viewRect = RECT{0, 0, *width, *height};
  plat::HGLOBAL dib = LabelDib(c, *width, *height, 0);
  c.data.viewRect = kept;
  return FirstChunk(c, dib);
}

int MoreScreen2Dib(CommandCall& c) {
  if (!c.label) return 0;
  tagREMOTE_MARKS& r = c.data.remote;
  if (!r.pendingImage || !r.pendingBytes || !plat::GlobalIsLive(r.pendingImage)) {
    DropPending(c.data);
    return 0;
  }
  if (c.label->Printer().MouseClick()) return 0;
  const std::size_t size = plat::GlobalSize(r.pendingImage);
  const std::uint32_t rest = r.pendingBytes, length = std::min(rest, kChunkBytes);
  if (rest > size) {
    DropPending(c.data);
    return 0;
  }
  std::string chunk(8 + std::size_t(length), '\0');
  std::memcpy(chunk.data(), &rest, 4);
  std::memcpy(chunk.data() + 4, &length, 4);
  if (const char* p = static_cast<const char*>(plat::GlobalLock(r.pendingImage))) {
    std::memcpy(chunk.data() + 8, p + (size - rest), length);
    plat::GlobalUnlock(r.pendingImage);
  }
  r.pendingBytes = rest - length;
  if (!r.pendingBytes) DropPending(c.data);
  return HandOut(c, chunk) ? 1 : 0;
}

}  // namespace remotereq
