// What a client of the print server running as another user (the unprivileged account)
// may reach: no file outside the folders the settings name, through a multi-line field fed
// by its own conversation channel or a picture named by a whole path; no printer slot that
// other sessions print through; no file of the label folder that is no label.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"
#include "testsupport/Eventually.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/Unprivileged.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;
namespace fs = std::filesystem;

constexpr const char* kSecret = "TOPSECRET-7731";

// Answers every value the engine asks over the channel with `value` until the main
// connection's own answer comes.
std::optional<std::string> AnsweringValues(FramedClient& main, FramedClient& channel, const std::string& value) {
  for (int round = 0; round < 600; ++round) {
    if (auto asked = channel.Answer(std::chrono::milliseconds(100))) {
      channel.Send('3', "1" + value);
      continue;
    }
    if (auto answer = main.Answer(std::chrono::milliseconds(100))) return answer;
  }
  return std::nullopt;
}

struct Folders {
  explicit Folders(Installation& inst) : pictures(inst.tmp / "pictures"), secret(inst.tmp / "private") {
    fs::create_directories(pictures);
    fs::create_directories(secret);
    fs::permissions(secret, fs::perms::owner_all);
    Bitmap(pictures / "logo.bmp");
    Bitmap(secret / "secret.bmp");
    inst.tmp.Write("private/secret.txt", kSecret);
    fs::permissions(secret / "secret.txt", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(secret / "secret.bmp", fs::perms::owner_read | fs::perms::owner_write);
    // a text file of the main data folder (the setup folder) stays readable by name
    inst.tmp.Write("setup/memo.txt", "MEMO FROM THE DATA FOLDER");
  }
  static void Bitmap(const fs::path& file) {
    int status = -1;
    testsupport::RunCommand("/usr/bin/convert -size 64x32 xc:black " + testsupport::ShellQuote("BMP3:" + file.string()),
                            &status);
    EXPECT_EQ(status, 0);
  }
  fs::path pictures, secret;
};

// The other user's client; 0 when everything went as it should, else the step that did not.
int OtherUsersClient(int port, const Folders& f, int listener) {
  FramedClient main(port), channel(port), second(port);
  const std::optional<std::string> token = main.Request("GETCONNECTID");
  if (!token || token->size() < 2 || (*token)[0] != '#') return 1;
  if (!channel.Send('L', "OPENAPPSESSION" + token->substr(1)) || channel.Answer().value_or("").substr(0, 1) != "1")
    return 2;
  if (main.Request("CREATELABEL reach.lblu 1 DrvZpl 1 800 500 1 1 0 0 0 0") != "1") return 3;
  if (main.Request("ADDNEWFIELD 7 10 20 700 200 Memo 4 x x") == "-1") return 4;
  if (main.Request("SETDBFIELDNAME Memo Body") != "1") return 5;
  // a value naming a file: a name of the data folder is read, a whole path or a way out never
  const struct {
    std::string value;
    bool read;
  } values[] = {
      {(f.secret / "secret.txt").string(), false},
      {"../private/secret.txt", false},
      {"memo.txt", true},
  };
  for (const auto& v : values) {
    if (!main.Send('1', "REFRESH") || !AnsweringValues(main, channel, v.value)) return 6;
    const std::string content = main.Request("GETFIELDCONTENT Memo").value_or("");
    if (content.find(kSecret) != std::string::npos) return 7;
    if (v.read != (content.find("MEMO FROM THE DATA FOLDER") != std::string::npos)) return 8;
  }
  // a picture by a whole path outside the picture folders is not read: its field fails, and
  // with it the label on slot 1
  if (main.Request("CREATELABEL outside.lblu 1 DrvZpl 1 800 500 1 1 0 0 0 0") != "1") return 9;
  if (main.Request("ADDNEWFIELD 5 10 20 300 200 Pic 1 x \"" + (f.secret / "secret.bmp").string() + "\"") == "-1")
    return 10;
  if (main.Execute("PRINT 1") != "0") return 11;
  // the same by its name in the picture folder: slot 2 prints it
  if (main.Request("CREATELABEL inside.lblu 1 DrvZpl 2 800 500 1 1 0 0 0 0") != "1") return 12;
  if (main.Request("ADDNEWFIELD 5 10 20 300 200 Pic 1 x logo.bmp") == "-1") return 13;
  if (main.Execute("PRINT 1") != "1") return 14;
  // no printer moved for everyone: the label's own slot, the port or a port on its own
  const std::string away = "IP:127.0.0.1:" + std::to_string(listener);
  if (main.Request("CREATELABEL moving.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0") != "1") return 15;
  for (const std::string& device : {"#" + away, away, std::string("COM1"), std::string("#COM1")})
    if (main.Execute("DEVICE " + device) != "0") return 16;
  // another session of the same user prints on slot 0 and reaches slot 0's printer
  if (second.Request("CREATELABEL other.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0") != "1") return 17;
  if (second.Request("ADDNEWFIELD 1 10 20 300 80 T 1 SESSIONB") == "-1") return 18;
  if (second.Execute("PRINT 3") != "1") return 19;
  // a file of the label folder that is no label stays
  if (main.Request("DELETELABEL keep.txt") != "0") return 20;
  return 0;
}

}  // namespace

TEST(ClientReach, AnotherUsersClientReadsNoOtherFileAndMovesNoPrinter) {
  Installation inst;
  Folders folders(inst);
  const fs::path data = inst.DataHome() / "orvane";
  inst.SetSetting("GraphicDirectory=\r\n", "GraphicDirectory=" + folders.pictures.string() + "\r\n");
  inst.SetSlot(1, "DrvZpl", (inst.tmp / "printer1.zpl").string());
  inst.SetSlot(2, "DrvZpl", (inst.tmp / "printer2.zpl").string());
  testsupport::LoopbackCapture elsewhere;
  auto server = inst.PrintServer();
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));
  inst.tmp.Write("data/orvane/keep.txt", "kept");

  EXPECT_EQ(testsupport::AsUnprivileged([&] { return OtherUsersClient(inst.port, folders, elsewhere.Port()); }), 0);

  // the picture outside the folders never reached the printer; the one inside did
  const std::string outside = enginetest::ReadFile(inst.tmp / "printer1.zpl");
  const std::string inside = enginetest::ReadFile(inst.tmp / "printer2.zpl");
  EXPECT_NE(outside.find("^XZ"), std::string::npos);
  EXPECT_EQ(outside.find("GFA"), std::string::npos) << outside;
  EXPECT_EQ(outside.find("~DG"), std::string::npos) << outside;
  EXPECT_TRUE(inside.find("GFA") != std::string::npos || inside.find("~DG") != std::string::npos) << inside;
  // the second session's label (the only one printed on slot 0, three copies) went to slot
  // 0's own printer, nothing to the other port
  EXPECT_TRUE(testsupport::Eventually(
      [&] { return enginetest::ReadFile(data / "printer0.zpl").find("^PQ3") != std::string::npos; }));
  EXPECT_EQ(elsewhere.Received(), "");
  EXPECT_EQ(enginetest::ReadFile(data / "keep.txt"), "kept");

  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_EQ(server->Wait(std::chrono::seconds(60)), 0);
}
