// Picture files: the readers in their fixed order.
#include <filesystem>

#include "engine/core/graphics/GraphReaders.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/graphics/GraphicsLabel.h"
#include "engine/core/graphics/Jpg.h"
#include "platform/file/FileIO.h"

namespace {

SIZE ToPrinter(SIZE actual, void* user) { return static_cast<IGraphicsLabel*>(user)->ActualToPrinter(actual); }

bool HasWmfExtension(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  for (auto& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".WMF";
}

}  // namespace

HBITMAP CGraphUtils::LoadGraphicFile(const std::u16string& fileName, CJpg* jpg) {
  // A relative name is taken from the graphics folder; the process's current folder and the
  // name's case are left alone.
  std::filesystem::path path = plat::PathFromWide(fileName);
  if (path.is_relative() && label_) path = label_->GraphicsFolder() / path;
  std::error_code ec;
  auto fileSize = std::filesystem::file_size(path, ec);
  if (ec || fileSize > graphics::kMaxPictureFile) return nullptr;
  std::optional<std::string> bytes = plat::ReadFileBytes(path);
  if (!bytes) return nullptr;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  const std::size_t size = bytes->size();

  if (HasWmfExtension(path)) {
    graphics::MetafileSizing sizing;
    if (label_) {
      sizing.labelActual = label_->LabelSize();
      sizing.toPrinter = ToPrinter;
      sizing.user = label_;
    }
    return graphics::ReadMetafile(data, size, sizing, false);
  }
  if (size >= 14 && data[0] == 'B' && data[1] == 'M' && size >= 18) {
    std::uint32_t headerSize = std::uint32_t(data[14]) | (std::uint32_t(data[15]) << 8) |
                               (std::uint32_t(data[16]) << 16) | (std::uint32_t(data[17]) << 24);
    if (headerSize == 40 || headerSize == 12) return graphics::ReadWindowsBmp(data, size);
  }
  if (HBITMAP b = graphics::ReadWithPictureDecoder(data, size)) return b;
  if (!graphics::DeclaredSizeAllowed(data, size)) return nullptr;
  if (jpg && jpg->jpgModuleOK()) {
    int status = 0;
    std::u16string full = plat::WideFromPath(path);
    if (size >= 3 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F')
      return jpg->jpgLoadGifGraphicFile(full, &status);
    if (jpg->jpgCheckFileType(full)) return jpg->jpgLoadGraphicFile(full, &status);
  }
  if (size < 146) return nullptr;
  if (data[0] == 'B' && (data[1] == 'M' || data[1] == 'C')) return graphics::ReadRawMono(data, size);
  if (data[0] == 10 && data[2] == 1) return graphics::ReadPcx(data, size);
  return graphics::ReadMsp(data, size);
}
