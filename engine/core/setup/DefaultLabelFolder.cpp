#include "engine/core/setup/DefaultLabelFolder.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/setup/SetupData.h"
#include "platform/file/FileIO.h"
#include "platform/runtime/RuntimeDir.h"
#include "platform/trace/Trace.h"

namespace setupdefaults {

std::filesystem::path FillDefaultLabelFolder(CSetupData& setup) {
  char16_t* folder = setup.Data().LabelDirectory;
  if (folder[0]) return {};
  const std::optional<std::filesystem::path> data = plat::DataDir();
  if (!data) {
    plat::Trace("Setup", "no user data folder for the labels");
    return {};
  }
  const std::u16string text = plat::WideFromPath(*data).substr(0, kSetupPathTextChars - 1);
  std::copy(text.begin(), text.end(), folder);
  folder[text.size()] = 0;
  return *data;
}

}  // namespace setupdefaults
