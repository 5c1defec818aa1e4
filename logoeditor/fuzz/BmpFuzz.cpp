// Any bytes given to the editor's bitmap reader: a picture that fits the header, or a
// refusal with a message, never a read past the bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "logoeditor/BmpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  logo::BmpImage image;
  std::string error;
  if (logo::DecodeBmp(std::span(data, size), image, error)) {
    if (image.pixels.size() != std::size_t(image.width) * std::size_t(image.height)) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
