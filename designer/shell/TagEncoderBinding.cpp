#include "designer/shell/TagEncoderBinding.h"

#include "designer/shell/DesignerLanguage.h"
#include "designer/shell/DesignerTextIds.h"
#include "engine/core/util/WideText.h"

namespace designer {
namespace {

using OpenSession = EPC_HANDLE (*)(EPC_TEXTCALLBACK, std::intptr_t);
using CloseSession = int (*)(EPC_HANDLE);

}  // namespace

int EpcCallback(std::int32_t id, char16_t* buffer, std::int32_t size, std::intptr_t user) {
  const auto* language = reinterpret_cast<const DesignerLanguage*>(user);
  if (!buffer || size <= 0) return 0;
  const std::u16string text = language ? language->Text(id + text::kTagEncoderTextBase) : std::u16string();
  ovn::CopyStringW(buffer, text.c_str(), size);
  return static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1)));
}

bool TagEncoderBinding::Bind(const std::filesystem::path& programFolder, const DesignerLanguage* language) {
  module = plat::OpenWithSymbols(programFolder / plat::ModuleFileName("TagEncoder.dll"),
                                 {"EPC_OpenSession", "EPC_CloseSession", "EPC_Activate", "EPC_GetSettingFromControls",
                                  "EPC_Deactivate", "EPC_MergeVariableData", "EPC_ScreenMergeVariableData"});
  if (!module) return false;
  session = reinterpret_cast<OpenSession>(module->symbols[0])(EpcCallback, reinterpret_cast<std::intptr_t>(language));
  return true;
}

void TagEncoderBinding::Unbind() {
  if (module && session) reinterpret_cast<CloseSession>(module->symbols[1])(session);
  session = nullptr;
  module.reset();
}

}  // namespace designer
