// The viewer's model filled from a data file of 100,000 records (UTF-8, a header line, the
// separator in quoted values, "|" inside some), against the record reader alone reading and
// cutting the same file, measured in alternating rounds of the same run. Prints records per
// second and the ratio; above 1.0 the model costs more than reading the records.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "asciisrv/core/DataReader.h"
#include "asciisrv/core/RecordPicker.h"
#include "asciisrv/core/RecordSplit.h"
#include "bench/common/BenchFolder.h"
#include "bench/common/Interleaved.h"

namespace {

constexpr int kRecords = 100000;

std::filesystem::path WriteDataFile() {
  const std::filesystem::path file = benchutil::BenchFolder() / "ascii-viewer-bench.txt";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "Name ;Price  ;Qty\r\n";
  for (int r = 0; r < kRecords; ++r) {
    std::string name = "item " + std::to_string(r);
    if (r % 7 == 3) name += " a|b";
    if (r % 11 == 5) name = "\"" + name + "; boxed\"";
    out << name << ';' << r % 100 << '.' << r % 10 << "5;" << r % 6 + 1 << "\r\n";
  }
  return file;
}

asciisrv::DataFileSetup Setup() {
  asciisrv::DataFileSetup s;
  s.charEncoding = static_cast<std::int32_t>(asciisrv::CharEncoding::Utf8);
  s.separator = u';';
  s.fields = {asciisrv::FieldSetup{u"Name"}, asciisrv::FieldSetup{u"Price"},
              asciisrv::FieldSetup{u"Qty", asciisrv::FieldKind::NoLabels}};
  s.dataFieldCount = 3;
  return s;
}

std::size_t ReadOnly(const std::filesystem::path& file) {
  const asciisrv::DataFileLines lines = asciisrv::ReadDataFile(file, asciisrv::CharEncoding::Utf8, 0);
  std::size_t values = 0;
  for (const std::u16string& l : lines.lines) values += asciisrv::SplitRecord(l, u';', false).size();
  return values;
}

std::size_t FillTheModel(const std::filesystem::path& file, const asciisrv::DataFileSetup& setup) {
  const asciisrv::DataFileLines lines = asciisrv::ReadDataFile(file, asciisrv::CharEncoding::Utf8, 0);
  asciisrv::RecordPicker picker(setup, asciisrv::QuantityFrom::Data, 1);
  // as the viewer does it: the first rows, then the rest
  picker.Fill(lines.lines, asciisrv::RecordPicker::kFirstRows);
  picker.Fill(lines.lines, lines.lines.size());
  return picker.Filled() + picker.Search(u"ab").size();
}

}  // namespace

int main() {
  const std::filesystem::path file = WriteDataFile();
  const asciisrv::DataFileSetup setup = Setup();
  std::size_t sink = 0;
  const benchutil::Interleaved m =
      benchutil::MeasureInterleaved([&] { sink += ReadOnly(file); }, [&] { sink += FillTheModel(file, setup); }, 1, 5);
  std::printf("AsciiViewerBench: %d records\n", kRecords);
  std::printf("  viewer model (read, cut, kept, one search): %.0f records/s\n", kRecords / (m.bNanos / 1e9));
  std::printf("  record reader alone: %.0f records/s\n", kRecords / (m.aNanos / 1e9));
  std::printf("  model / reader: %.2f\n", m.ratio);
  std::filesystem::remove(file);
  return sink == 0;
}
