#include "testsupport/cups/PdfPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "testsupport/TempFolder.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

GreyImage ReadPgm(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  if (magic != "P5" || max != 255 || w <= 0 || h <= 0) return GreyImage();
  GreyImage img(w, h);
  in.read(reinterpret_cast<char*>(img.pixels.data()), std::streamsize(img.pixels.size()));
  return img;
}

}  // namespace

std::vector<GreyImage> RenderPdf(const fs::path& pdf, int dpi, const fs::path& folder) {
  const fs::path prefix = folder / "page";
  int status = 0;
  RunCommand("pdftoppm -gray -r " + std::to_string(dpi) + " " + ShellQuote(pdf.string()) + " " +
                 ShellQuote(prefix.string()),
             &status);
  EXPECT_EQ(status, 0) << "pdftoppm failed on " << pdf;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".pgm") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<GreyImage> pages;
  for (const auto& f : files) {
    pages.push_back(ReadPgm(f));
    fs::remove(f);
  }
  return pages;
}

std::vector<PdfPageSize> PdfPageSizes(const fs::path& pdf) {
  int status = 0;
  const std::string said = RunCommand("pdfinfo -f 1 -l 9999 " + ShellQuote(pdf.string()) + " 2>&1", &status);
  std::vector<PdfPageSize> sizes;
  std::istringstream lines(said);
  std::string line;
  while (std::getline(lines, line)) {
    // "Page    1 size: 288 x 432 pts"
    PdfPageSize s;
    int page = 0;
    if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &s.width, &s.height) == 3) sizes.push_back(s);
  }
  return sizes;
}

std::vector<PdfImage> PdfImages(const fs::path& pdf) {
  int status = 0;
  const std::string said = RunCommand("pdfimages -list " + ShellQuote(pdf.string()) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << said;
  std::vector<PdfImage> images;
  std::istringstream lines(said);
  std::string line;
  // "page num type width height color comp bpc enc interp object ID ..." and a rule of dashes
  for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
  }
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    int page = 0, num = 0, components = 0;
    std::string type;
    PdfImage i;
    if (words >> page >> num >> type >> i.width >> i.height >> i.colour >> components >> i.bitsPerComponent >>
        i.encoding)
      images.push_back(i);
  }
  return images;
}

}  // namespace testsupport
