// A data file of 100,000 records (about 50 MB, Windows-1252, quoted values, CR LF) read
// through the record reader and cut into values, against a reference measured in the same
// rounds: a plain std::getline loop over the same file splitting each line at the
// separator (no decoding, no quote rules). Prints records per second and the ratio; above
// 1.0 the reader is slower than the reference.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "asciisrv/core/DataReader.h"
#include "asciisrv/core/RecordSplit.h"
#include "bench/common/BenchFolder.h"
#include "bench/common/Interleaved.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kFields = 10;

std::filesystem::path WriteDataFile() {
  const std::filesystem::path file = benchutil::BenchFolder() / "ascii-record-bench.txt";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  std::string line;
  for (int r = 0; r < kRecords; ++r) {
    line.clear();
    for (int f = 0; f < kFields; ++f) {
      if (f) line += ';';
      // about 48 bytes a value, some with the separator and a non-ASCII letter inside
      line += "\"Article " + std::to_string(r) + " M\xFCller; crate " + std::to_string(f) +
              std::string(20, static_cast<char>('a' + f)) + "\"";
    }
    line += "\r\n";
    out << line;
  }
  return file;
}

std::size_t ReadWithTheReader(const std::filesystem::path& file) {
  const asciisrv::DataFileLines lines = asciisrv::ReadDataFile(file, asciisrv::CharEncoding::Ansi, 1252);
  std::size_t values = 0;
  for (const std::u16string& l : lines.lines) values += asciisrv::SplitRecord(l, u';', false).size();
  return values;
}

std::size_t ReadWithGetline(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::size_t values = 0;
  std::vector<std::string> parts;
  for (std::string line; std::getline(in, line);) {
    parts.clear();
    std::size_t start = 0;
    for (std::size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1)
      parts.push_back(line.substr(start, end - start));
    parts.push_back(line.substr(start));
    values += parts.size();
  }
  return values;
}

}  // namespace

int main() {
  const std::filesystem::path file = WriteDataFile();
  std::size_t sink = 0;
  const benchutil::Interleaved m = benchutil::MeasureInterleaved([&] { sink += ReadWithGetline(file); },
                                                                 [&] { sink += ReadWithTheReader(file); }, 1, 5);
  std::printf("AsciiRecordBench: %d records, %.1f MB\n", kRecords,
              static_cast<double>(std::filesystem::file_size(file)) / 1e6);
  std::printf("  record reader: %.0f records/s\n", kRecords / (m.bNanos / 1e9));
  std::printf("  getline reference: %.0f records/s\n", kRecords / (m.aNanos / 1e9));
  std::printf("  reader / reference: %.2f\n", m.ratio);
  std::filesystem::remove(file);
  return sink == 0;
}
