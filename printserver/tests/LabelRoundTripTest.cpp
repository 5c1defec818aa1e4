// Every field kind a client can add, its properties set away from their defaults through
// the property text, kept in each form a client can keep a label in (binary and SQLite
// label files, the field's property text) and taken back on a new connection and after the
// print server was restarted: the field's property text and the ZPL it prints to the file
// port are the same, byte for byte. What the binary form has no room for is refused with a
// reason, never dropped.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"
#include "testsupport/Eventually.h"

namespace labelroundtrip {

using enginetest::Installation;
using printservertest::FramedClient;
namespace fs = std::filesystem;

struct RoundTripServer {
  explicit RoundTripServer(Installation& inst) : inst(inst) {
    process = inst.PrintServer();
    EXPECT_TRUE(process->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));
  }
  ~RoundTripServer() {
    process->Signal(SIGTERM);
    EXPECT_EQ(process->Wait(std::chrono::seconds(60)), 0);
  }
  fs::path Data() const { return inst.DataHome() / "orvane"; }
  Installation& inst;
  std::unique_ptr<testsupport::ChildProcess> process;
};

// A field's block with some lines set (replaced where the block has them, added before its
// closing brace where not).
std::string Tweak(const std::string& block, const std::map<std::string, std::string>& lines) {
  std::map<std::string, std::string> missing = lines;
  std::string out;
  for (std::size_t at = 0; at < block.size();) {
    std::size_t end = block.find("\r\n", at);
    if (end == std::string::npos) end = block.size();
    std::string line = block.substr(at, end - at);
    at = end + 2;
    const std::size_t start = line.find_first_not_of(' '), eq = line.find('=');
    if (start != std::string::npos && line.compare(start, 1, "}") == 0) {
      for (const auto& [key, value] : missing) out += "  " + key + "=" + value + "\r\n";
      missing.clear();
    } else if (eq != std::string::npos) {
      const std::string key = line.substr(start, eq - start);
      if (auto it = lines.find(key); it != lines.end()) {
        line = line.substr(0, start) + key + "=" + it->second;
        missing.erase(key);
      }
    }
    out += line + "\r\n";
  }
  return out;
}

// 16 x 16 pixels, one bit each: a frame with a cross.
std::string PictureHex() {
  std::string hex;
  for (int y = 0; y < 16; ++y) {
    unsigned row = 0;
    for (int x = 0; x < 16; ++x)
      if (x == 0 || y == 0 || x == 15 || y == 15 || x == y || x == 15 - y) row |= 0x8000u >> x;
    char two[8];
    std::snprintf(two, sizeof two, "%02x%02x", (row >> 8) & 0xFF, row & 0xFF);
    hex += two;
  }
  return hex;
}

// A kind ADDNEWFIELD makes, its content and the lines set away from their defaults.
struct Kind {
  int type;
  const char* what;
  const char* content;
  std::map<std::string, std::string> lines;
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {1, "text", "Lot A",
       {{"ROTATION", "90"}, {"TEXTSIZEHEIGHT", "50"}, {"INVERSE", "1"}, {"FITTEXTFLAGS", "3"}, {"MAXFONT", "24"},
        {"TEXTALIGN", "CENTER"}, {"PREPRINTED", "1"}, {"LOCKED", "1"}}},
      {2, "barcode", "5901234123457",
       {{"BARCODETYPE", "EAN13"}, {"HUMANREADABLE", "1"}, {"BARHEIGHT", "150"}, {"PRINTASBITMAP", "1"},
        {"KEEPSIZE", "1"}}},
      {3, "counter text", "N-0042", {{"STEPSIZE", "5"}, {"GROUPSIZE", "2"}, {"COUNTERTYPE", "2"}}},
      {5, "picture", "",
       {{"BMWIDTH", "16"}, {"BMHEIGHT", "16"}, {"WIDTHBYTES", "2"}, {"PLANES", "1"}, {"BITSPERPIXEL", "1"},
        {"BITS", PictureHex()}, {"INVERSE", "1"}, {"BRIGHTNESS", "-15"}}},
      {6, "counter barcode", "SN-098", {{"STEPSIZE", "3"}, {"COUNTERTYPE", "1"}, {"PRINTASBITMAP", "0"}}},
      {7, "multi-line text", "Alpha",
       {{"TEXTSIZEHEIGHT", "40"}, {"LINEDISTANCE", "3"}, {"TEXTALIGN", "CENTER"}}},
      {8, "rectangle", "", {{"LINETHICKNESS", "12"}}},
      {9, "line", "", {{"LINETHICKNESS", "8"}, {"INVERTAREA", "1"}}},
      {10, "PDF417", "PDF417 changed", {{"NUMROWS", "10"}, {"ERRORCORRECTION", "3"}}},
      {11, "Data Matrix", "DM changed", {{"MODULEWIDTH", "5"}}},
      {12, "circle", "", {{"LINETHICKNESS", "6"}, {"FILLINTERIOR", "1"}}},
      {13, "Codablock F", "Codablock data", {{"ROWHEIGHT", "12"}}},
      {14, "QR Code", "QR 4711", {{"VERSION", "5"}, {"ERRORLEVEL", "M-15%"}, {"PRINTASBITMAP", "0"}}},
      {15, "MaxiCode", "MaxiCode changed", {{"COUNTRYCODE", "826"}, {"POSTCODE", "\"B1050\""}, {"ONBACKSIDE", "1"}}},
      {16, "magnetic stripe", "",
       {{"ENABLETRACK1", "1"}, {"T1CONTENT", "\"%B1234^TEST?\""}, {"PREPRINTED", "1"}}},
      {17, "RFID", "3034F4AB", {{"ACCESSPASSWORD", "305419896"}, {"POWER", "20"}, {"TAGADJUST", "-7"}}},
      {18, "rich text", "Rich", {}},
  };
  return kinds;
}

enum class Form { kBinary, kSqlite, kText };

const char* Extension(Form f) { return f == Form::kSqlite ? ".lbld" : ".lblu"; }

std::string FileName(const Kind& k, Form f) { return "kind" + std::to_string(k.type) + Extension(f); }

// The field's property text, as a client reads it.
std::string Properties(FramedClient& c) { return c.Request("STRINGGETLABELFIELD F").value_or("(none)"); }

// What the label prints to the file port of slot 0.
std::string Printed(FramedClient& c, const fs::path& data) {
  const fs::path file = data / "printer0.zpl";
  std::error_code ec;
  fs::remove(file, ec);
  if (c.Execute("PRINT 1") != "1") return "(not printed)";
  std::string stream;
  testsupport::Eventually([&] {
    stream = enginetest::ReadFile(file);
    return stream.find("^XZ") != std::string::npos;
  });
  return stream;
}

std::string NewLabel(const std::string& name) { return "CREATELABEL " + name + " 1 DrvZpl 0 800 500 1 1 0 0 0 0"; }

// Makes the kind's label with its lines set: the field's block as the field has it.
std::string Make(FramedClient& c, const Kind& k, const std::string& file) {
  EXPECT_EQ(c.Request(NewLabel(file)), "1");
  // the texts take their content first, the symbols after a placeholder
  const bool text = k.type == 1 || k.type == 3 || k.type == 7 || k.type == 18;
  const std::string content = k.content[0] ? (text ? k.content : std::string("- ") + k.content) : "-";
  EXPECT_NE(c.Request("ADDNEWFIELD " + std::to_string(k.type) + " 20 20 420 420 F 1 " + content), "-1");
  std::string block = Properties(c);
  EXPECT_EQ(block.substr(0, 1), "1") << block;
  block = Tweak(block.substr(1), k.lines);
  EXPECT_EQ(c.Request("DELETEFIELD F"), "1");
  EXPECT_EQ(c.Request("STRINGSETFIELDPROPS " + block), "1");
  return block;
}

struct Kept {
  std::string properties, printed, text;
};

// Opens what was kept of the kind on the connection.
void Reopen(FramedClient& c, const Kind& k, Form form, const Kept& kept) {
  if (form == Form::kText) {
    ASSERT_EQ(c.Request(NewLabel("again" + std::to_string(k.type) + ".lblu")), "1");
    ASSERT_EQ(c.Request("STRINGSETFIELDPROPS " + kept.text), "1");
  } else {
    ASSERT_EQ(c.Request("LABEL " + FileName(k, form)), "1");
  }
}

void ExpectSame(FramedClient& c, const Kind& k, Form form, const Kept& kept, const fs::path& data) {
  Reopen(c, k, form, kept);
  if (testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(Properties(c), kept.properties);
  EXPECT_EQ(Printed(c, data), kept.printed);
}

}  // namespace labelroundtrip

using namespace labelroundtrip;

TEST(LabelRoundTrip, EveryKindSurvivesEveryFormOnANewConnectionAndAfterARestart) {
  for (Form form : {Form::kBinary, Form::kSqlite, Form::kText}) {
    SCOPED_TRACE(form == Form::kBinary ? "binary" : form == Form::kSqlite ? "SQLite" : "property text");
    Installation inst;
    // the set-up's own switch for SQLite label files
    if (form == Form::kSqlite) inst.SetSetting("Config=0", "Config=7956");
    std::map<int, Kept> kept;
    {
      RoundTripServer server(inst);
      FramedClient c(inst.port);
      for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.what);
        Kept& held = kept[k.type];
        held.text = Make(c, k, FileName(k, form));
        if (form != Form::kText) {
          ASSERT_EQ(c.Request("SAVELABELWAIT 0 " + FileName(k, form)), "1");
        }
        held.properties = Properties(c);
        for (const auto& [key, value] : k.lines) {
          // the passwords stay out of what a client reads
          const std::string shown = key.find("PASSWORD") != std::string::npos ? "********" : value;
          EXPECT_NE(held.properties.find("  " + key + "=" + shown + "\r\n"), std::string::npos)
              << key << " as set\n" << held.properties;
        }
        held.printed = Printed(c, server.Data());
        EXPECT_NE(held.printed.find("^XZ"), std::string::npos) << held.printed;
        // a SQLite label stays one after its print
        if (form == Form::kSqlite) {
          EXPECT_NE(enginetest::ReadFile(server.Data() / FileName(k, form)).substr(0, 4), "LABU");
        }
      }
      for (const Kind& k : Kinds()) {
        SCOPED_TRACE(std::string(k.what) + ", new connection");
        FramedClient fresh(inst.port);
        ExpectSame(fresh, k, form, kept[k.type], server.Data());
      }
    }
    RoundTripServer again(inst);
    for (const Kind& k : Kinds()) {
      SCOPED_TRACE(std::string(k.what) + ", after a restart");
      FramedClient fresh(inst.port);
      ExpectSame(fresh, k, form, kept[k.type], again.Data());
    }
  }
}
