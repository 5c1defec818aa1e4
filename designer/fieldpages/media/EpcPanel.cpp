#include "designer/fieldpages/media/EpcPanel.h"

#include <cstring>

#include "designer/shell/TagEncoderBinding.h"
#include "engine/core/language/EngineTextIds.h"

namespace designer::media {
namespace {

// The binding's entry points, in the order it binds them.
enum { kActivate = 2, kGetSetting = 3, kDeactivate = 4, kScreenMerge = 6 };

using Activate = int (*)(EPC_HANDLE, void*, std::int32_t, std::int32_t, EPC_HOSTDATA*, std::intptr_t);
using GetSetting = int (*)(EPC_HANDLE, EPC_HOSTDATA*);
using ScreenMerge = int (*)(EPC_HANDLE, const char16_t*);
using Deactivate = int (*)(EPC_HANDLE);

static_assert(sizeof(rfid::MergeRecord) == sizeof(EPC_HOSTDATA));

}  // namespace

EpcPanel::~EpcPanel() {
  if (active_) Deactivate();
}

void* EpcPanel::Entry(int index) const {
  if (!binding_ || !binding_->module || !binding_->session) return nullptr;
  const auto& symbols = binding_->module->symbols;
  return index < static_cast<int>(symbols.size()) ? symbols[static_cast<std::size_t>(index)] : nullptr;
}

int EpcPanel::Activate(QWidget* page, int capacityBits, int editId, const RfidMembers& rf, const std::string& tagData) {
  auto* activate = reinterpret_cast<::designer::media::Activate>(Entry(kActivate));
  if (!activate) return kMissing;
  std::fill(buffer_.begin(), buffer_.end(), '\0');
  std::memcpy(buffer_.data(), tagData.data(), std::min(tagData.size(), buffer_.size() - 1));
  record_ = rfid::MergeRecord{};
  rfid::WritePart(record_.bytes, rf);
  record_.bytes[rfid::kRecordBytes] = 0;
  record_.epcBuffer = buffer_.data();
  const int result = activate(binding_->session, page, capacityBits, editId,
                              reinterpret_cast<EPC_HOSTDATA*>(&record_), reinterpret_cast<std::intptr_t>(page));
  active_ = result == 0;
  return result;
}

int EpcPanel::Read(RfidMembers& rf, std::string& tagData) {
  auto* get = reinterpret_cast<GetSetting>(Entry(kGetSetting));
  if (!get) return kMissing;
  const int result = get(binding_->session, reinterpret_cast<EPC_HOSTDATA*>(&record_));
  if (result != 0) return result;
  buffer_.back() = '\0';
  tagData.assign(buffer_.data());
  rf.epcVariableFields = record_.bytes[kEpcHostFlagsOffset];
  return 0;
}

int EpcPanel::ScreenMerge(const std::u16string& text) {
  auto* merge = reinterpret_cast<::designer::media::ScreenMerge>(Entry(kScreenMerge));
  return merge && active_ ? merge(binding_->session, text.c_str()) : kMissing;
}

int EpcPanel::Deactivate() {
  auto* deactivate = reinterpret_cast<::designer::media::Deactivate>(Entry(kDeactivate));
  active_ = false;
  return deactivate ? deactivate(binding_->session) : kMissing;
}

std::u16string EpcFailure(int result, const TextOf& text) {
  switch (result) {
    case EpcPanel::kMissing: return text(engtext::IDS_EPC_MODULEMISSING);
    case kEpcBadHandle: return text(engtext::IDS_EPC_NOSESSION);
    case kEpcCannotShow: return text(engtext::IDS_EPC_CANNOTSHOW);
    case kEpcNotMerged: return text(engtext::IDS_EPC_VALUENOTTAKEN);
    default: {
      const std::string number = std::to_string(result);
      return FillIn(text(engtext::IDS_EPC_ANSWERED), {std::u16string(number.begin(), number.end())});
    }
  }
}

}  // namespace designer::media
