// The engine's settings key table, with each key's place in the set-up block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

struct SetupKeySpec {
  const char* section;
  const char* key;
  std::int32_t kind;
  std::size_t offset;       // of the member in tagINIFILE_SETUPDATA
  std::uint32_t width = 4;  // bytes of a number, characters of a text
  std::int32_t defaultValue = 0;
  const char* defaultText = nullptr;
  std::int32_t firstControl = 0;
  std::int32_t lastControl = 0;
};

std::span<const SetupKeySpec> EngineSetupKeys();
