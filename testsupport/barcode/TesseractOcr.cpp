#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "testsupport/ChildProcess.h"
#include "testsupport/TempFolder.h"
#include "testsupport/barcode/Ocr.h"

namespace testsupport {

std::string ReadTextWithTesseract(const GreyImage& image, const std::string& characters, int scale) {
  TempFolder dir;
  const std::filesystem::path file = dir.path() / "text.pgm";
  {
    scale = std::max(1, scale);
    GreyImage large(image.width * scale, image.height * scale);
    for (int y = 0; y < large.height; ++y)
      for (int x = 0; x < large.width; ++x) large.at(x, y) = image.at(x / scale, y / scale);
    std::ofstream out(file, std::ios::binary);
    out << "P5\n" << large.width << " " << large.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(large.pixels.data()), std::streamsize(large.pixels.size()));
  }
  setenv("OMP_THREAD_LIMIT", "1", 1);  // tesseract's threads only slow a machine running tests
  std::vector<std::string> command{"tesseract", file.string(), (dir.path() / "text").string(), "--psm", "7"};
  if (!characters.empty()) command.insert(command.end(), {"-c", "tessedit_char_whitelist=" + characters});
  ChildProcess ocr(command);
  if (ocr.Wait(std::chrono::seconds(30)) != 0) return "tesseract failed";
  std::ifstream in(dir.path() / "text.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\f' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace testsupport
