// The binary label file reader over outside files, with every field kind registered: any
// bytes end in a result code, and a file that opens saves and opens again with the same
// number of fields.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/barcodefields/FldBarcode.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/barcodefields/FldPDF417.h"
#include "engine/barcodefields/FldQRCode.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/fields/FldGraphic.h"
#include "engine/fields/FldMagStripe.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldRfid.h"
#include "engine/fields/FldRtfText.h"
#include "engine/fields/FldText.h"
#include "engine/fields/ShapeFields.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"
#include "platform/file/FileIO.h"

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = (std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "binlabelfuzz-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    static std::string made = name;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    RegisterTextFieldTypes();
    RegisterLinearBarcodeFields();
    RegisterDatamatrixField();
    RegisterQRCodeField();
    RegisterPdf417Field();
    RegisterMaxiCodeField();
    RegisterShapeFieldTypes();
    RegisterMultiLineTextFieldType();
    RegisterGraphicFieldType();
    RegisterMagStripeFieldType();
    RegisterRfidFieldType();
    RegisterRtfTextFieldType();
    RegisterCodablockFieldType();
    return std::filesystem::path(name);
  }();
  return folder;
}

int Open(CLabel& label, const std::filesystem::path& file) {
  int unicode = 0;
  return label.FileIO().OpenLabel(plat::WideFromPath(file).c_str(), unicode, nullptr, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path in = Folder() / "in.lbl", out = Folder() / "out.lbl";
  if (!plat::WriteFileAtomic(in, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  CLabel label(new CGuiIf(), nullptr, nullptr, nullptr);
  if (Open(label, in) == 1) {
    const unsigned fields = label.FieldList().GetCount();
    if (label.FileIO().SaveLabelToFile(plat::WideFromPath(out).c_str(), 1) == 1) {
      CLabel again(new CGuiIf(), nullptr, nullptr, nullptr);
      // what this reader wrote, it reads back whole
      if (Open(again, out) != 1 || again.FieldList().GetCount() != fields) __builtin_trap();
    }
  }
  std::error_code ec;
  std::filesystem::remove(in, ec);
  std::filesystem::remove(out, ec);
  return 0;
}
