// The labeller driver on the lines that reach a labeller: a network address ("IP:") and a
// COM port at 38400 baud mapped to a pseudo-terminal, the labeller model answering the
// handshake at once. Model F prints the ten-field label and the full-width picture label,
// its rows plain and run-length coded; the reference, measured in the same rounds, writes
// the stream those labels make, already captured, to the same line.
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/common/BenchFolder.h"
#include "bench/labelprint/DriverBenchJob.h"
#include "bench/labelprint/LineBench.h"
#include "platform/serial/PortTable.h"
#include "testsupport/etipack/LabellerLinePeer.h"
#include "testsupport/etipack/LabellerTcpPeer.h"

namespace {

constexpr const char* kBench = "Rs485LineBench";
// model F's head, and the rows of a 100 mm label at its 8 dots a millimetre
constexpr int kHeadDots = 832, kPictureRows = 800;

struct Setting {
  const char16_t* params;
  const char* driver;
  const char* pictureMark;
};
const Setting kSettings[] = {{u"38400,n,8,2 nd F", "DrvRs485 on model F", "\x1b%"},
                             {u"38400,n,8,2 nd F rle", "DrvRs485 on model F with RLE", "\x1b" "A"}};

bool Lines(const Setting& s, HBITMAP picture, const std::filesystem::path& dir) {
  const driverbench::DriverRow row{"DrvRs485", OVN_BIN_DIR, s.params, "\x1b/00,", "\x1b/01,", s.pictureMark};
  bool ok = true;
  {
    testsupport::LabellerTcpPeer labeller;
    driverbench::DriverJob job(row, "IP:127.0.0.1:" + std::to_string(labeller.Port()));
    int jobs = 0;
    // a job's bytes are whole once its connection ended
    const linebench::Line line{kBench, s.driver, "IP:",
                               [&] {
                                 labeller.WaitForConnectionsEnded(jobs);
                                 return labeller.Received();
                               },
                               [&](const std::string& bytes) {
                                 linebench::SendTcp(labeller.Port(), bytes);
                                 ++jobs;
                               }};
    ok &= linebench::Measure(line, "10 fields", row.textMark, 50, 5, [&] { job.TenFields(), ++jobs; });
    ok &= linebench::Measure(line, "picture", row.pictureMark, 3, 3, [&] { job.Picture(picture), ++jobs; });
  }
  {
    testsupport::LabellerLinePeer labeller;
    std::ofstream(dir / "OvnPorts.ini") << "[devices]\nCOM1=" << labeller.TerminalPath()
                                        << "\n[ports]\nCOM1:=38400,n,8,2\n";
    plat::serial::SetPortTableFile(dir / "OvnPorts.ini");
    driverbench::DriverJob job(row, "COM1");
    const linebench::Line line{kBench, s.driver, "a serial port", [&] { return labeller.Received(); },
                               [&](const std::string& bytes) { linebench::SendTerminal(labeller.TerminalPath(), bytes); }};
    ok &= linebench::Measure(line, "10 fields", row.textMark, 20, 5, [&] { job.TenFields(); });
    ok &= linebench::Measure(line, "picture", row.pictureMark, 1, 3, [&] { job.Picture(picture); });
    plat::serial::SetPortTableFile({});
  }
  return ok;
}

}  // namespace

int main() {
  const std::filesystem::path dir = benchutil::BenchFolder() / "orvane-rs485-line-bench";
  std::filesystem::create_directories(dir);
  HBITMAP picture = driverbench::MakePicture(kHeadDots, kPictureRows);
  bool ok = true;
  for (const Setting& s : kSettings) ok &= Lines(s, picture, dir);
  DeleteObject(picture);
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
