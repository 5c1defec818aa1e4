// The engine's settings key table, with each key's place in the set-up block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

struct SetupKeySpec {
  const char* section;
  const char* key;
  std::int32_t kind;
  std::size_t offset;  // of the member in tagINIFILE_SETUPDATA
  std::uint32_t width;
  std::int32_t defaultValue;
  const char* defaultText;
  std::int32_t firstControl;
  std::int32_t lastControl;
};

std::span<const SetupKeySpec> EngineSetupKeys();
