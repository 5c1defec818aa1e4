// The 36-byte file form of the label record, little-endian, field by field.
#pragma once
#include <cstdint>

constexpr int kLabelFileRecordBytes = 36;

struct tagLABEL_NEW_FILE {
  std::uint8_t bytes[kLabelFileRecordBytes];
};
