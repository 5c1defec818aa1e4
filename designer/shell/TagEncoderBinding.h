// The tag encoder module of the program folder, taken only with all seven entry points, and
// its session; the module asks the designer for its texts by number (language text number
// + 20000).
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "modules/drivertools/tagencoder/TagEncoder.h"
#include "platform/module/Module.h"

namespace designer {

class DesignerLanguage;

struct TagEncoderBinding {
  std::unique_ptr<plat::BoundModule> module;
  EPC_HANDLE session = nullptr;

  // False (and nothing bound) when the module is missing or lacks an entry point.
  bool Bind(const std::filesystem::path& programFolder, const DesignerLanguage* language);
  // Closes the session and frees the module.
  void Unbind();
};

// The text callback handed to the module: `user` is the designer's language.
int EpcCallback(std::int32_t id, char16_t* buffer, std::int32_t size, std::intptr_t user);

}  // namespace designer
