// Every field kind a client can add, its properties set away from their defaults through
// the property text, kept in each form a client can keep a label in (binary and SQLite
// label files, the field's property text) and taken back on a new connection and after the
// print server was restarted: the field's property text and the ZPL it prints to the file
// port are the same, byte for byte, and the symbols it prints read back the same (zxing-cpp,
// libdmtx; a tag's write command as the ZPL printer model reads it). What the binary form
// has no room for is refused with a reason, never dropped.
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/sql/tests/SqlTestSupport.h"
#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/ClientFields.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/Eventually.h"
#include "testsupport/PropLines.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/zpl/ZplRender.h"

namespace labelroundtrip {

using enginetest::Installation;
using printservertest::FramedClient;
using printservertest::RunningServer;
using testsupport::WithPropLines;
namespace fs = std::filesystem;

// A kind ADDNEWFIELD makes, its content and the lines set away from their defaults.
struct Kind {
  int type;
  const char* what;
  const char* content;
  std::map<std::string, std::string> lines;
  // how the printed field reads back: a zxing-cpp format, "Codablock" (rows of Code 128),
  // "RFID" (the tag's write command); empty: by the stream alone
  const char* reads = "";
  // what the reader finds of the data, when not the content
  const char* readsAs = nullptr;
};

const std::vector<Kind>& Kinds() {
  static const std::string maxi = printservertest::Parcel("MAXICODE-CHANGED");
  static const std::vector<Kind> kinds = {
      {1, "text", "Lot A",
       {{"ROTATION", "90"}, {"TEXTSIZEHEIGHT", "50"}, {"INVERSE", "1"}, {"FITTEXTFLAGS", "3"}, {"MAXFONT", "24"},
        {"TEXTALIGN", "CENTER"}, {"PREPRINTED", "1"}, {"LOCKED", "1"}}},
      {2, "barcode", "5901234123457",
       {{"BARCODETYPE", "EAN13"}, {"HUMANREADABLE", "1"}, {"BARHEIGHT", "150"}, {"PRINTASBITMAP", "1"},
        {"KEEPSIZE", "1"}},
       "EAN13"},
      {3, "counter text", "N-0042", {{"STEPSIZE", "5"}, {"GROUPSIZE", "2"}, {"COUNTERTYPE", "2"}}},
      {5, "picture", "",
       {{"BMWIDTH", "16"}, {"BMHEIGHT", "16"}, {"WIDTHBYTES", "2"}, {"PLANES", "1"}, {"BITSPERPIXEL", "1"},
        {"BITS", testsupport::MonoPictureHex()}, {"INVERSE", "1"}, {"BRIGHTNESS", "-15"}}},
      {6, "counter barcode", "SN-098", {{"BARCODETYPE", "CODE128"}, {"STEPSIZE", "3"}, {"COUNTERTYPE", "1"}, {"PRINTASBITMAP", "0"}}},
      {7, "multi-line text", "Alpha",
       {{"TEXTSIZEHEIGHT", "40"}, {"LINEDISTANCE", "3"}, {"TEXTALIGN", "CENTER"}}},
      {8, "rectangle", "", {{"LINETHICKNESS", "12"}}},
      {9, "line", "", {{"LINETHICKNESS", "8"}, {"INVERTAREA", "1"}}},
      {10, "PDF417", "PDF417 changed",
       {{"NUMROWS", "10"}, {"ERRORCORRECTION", "3"}, {"PRINTASBITMAP", "1"}, {"MODULEWIDTH", "2"}, {"MODULEHEIGHT", "6"}},
       "PDF417"},
      {11, "Data Matrix", "DM changed", {{"MODULEWIDTH", "5"}, {"SYMBOLTYPE", "ECC-200"}}, "DataMatrix"},
      {12, "circle", "", {{"LINETHICKNESS", "6"}, {"FILLINTERIOR", "1"}}},
      // four characters a row, two dots a module: the rows fit the box
      {13, "Codablock F", "Codablock data",
       {{"ROWHEIGHT", "12"}, {"PRINTASBITMAP", "1"}, {"SYMBOLSPERROW", "4"}, {"MODULEWIDTH", "2"}}, "Codablock"},
      {14, "QR Code", "QR 4711", {{"VERSION", "5"}, {"ERRORLEVEL", "M-15%"}, {"PRINTASBITMAP", "0"}}, "QRCode"},
      {15, "MaxiCode", maxi.c_str(), {{"COUNTRYCODE", "826"}, {"POSTCODE", "\"B1050\""}, {"ONBACKSIDE", "1"}},
       "MaxiCode", "MAXICODE-CHANGED"},
      {16, "magnetic stripe", "",
       {{"ENABLETRACK1", "1"}, {"T1CONTENT", "\"%B1234^TEST?\""}, {"PREPRINTED", "1"}}},
      {17, "RFID", "3034F4AB", {{"ACCESSPASSWORD", "610839777"}, {"POWER", "20"}, {"TAGADJUST", "-7"}}, "RFID"},
      {18, "rich text", "Rich", {}},
  };
  return kinds;
}

enum class Form { kBinary, kSqlite, kText };

const char* Extension(Form f) { return f == Form::kSqlite ? ".lbld" : ".lblu"; }

std::string FileName(const Kind& k, Form f) { return "kind" + std::to_string(k.type) + Extension(f); }

// The field's property text, as a client reads it.
std::string Properties(FramedClient& c) { return c.Request("STRINGENUMFIELDS 1").value_or("(none)"); }

// What the label prints to the file port of slot 0.
std::string Printed(FramedClient& c, const fs::path& data) {
  const fs::path file = data / "printer0.zpl";
  std::error_code ec;
  fs::remove(file, ec);
  if (const auto answer = c.Execute("PRINT 1"); answer != "1") return "(not printed: " + answer.value_or("none") + ")";
  std::string stream;
  testsupport::Eventually([&] {
    stream = enginetest::ReadFile(file);
    return stream.find("^XZ") != std::string::npos;
  });
  return stream;
}

// The kind's printed field as a reader other than ours takes it from the stream: the
// symbol decoded from what the independent renderer draws (8 dots a millimetre, slot 0's
// model), or the data of the tag's write command as the ZPL printer model reads it.
std::string ReadBack(const Kind& k, const std::string& stream) {
  if (!k.reads[0]) return "";
  testsupport::ZplPrinterModel printer;
  printer.Parse(stream);
  if (!printer.refusals.empty()) return "(refused: " + printer.refusals.front() + ")";
  if (printer.printed.empty()) return "(nothing printed)";
  const testsupport::ZplPrintedFormat& f = printer.printed.back();
  const std::string what = k.reads;
  if (what == "RFID") {
    // the encoder's write command: ^RF, or ^WT on the older encoders
    std::size_t write = f.received.find("^RFW");
    if (write == std::string::npos) write = f.received.find("^WT");
    if (write == std::string::npos) return "(no tag written)";
    const std::size_t data = f.received.find("^FD", write), end = f.received.find("^FS", data);
    return data == std::string::npos || end == std::string::npos ? "(no tag data)"
                                                                  : f.received.substr(data + 3, end - data - 3);
  }
  // the model keeps no ^BD in what it renders: a MaxiCode is drawn from the format received
  const testsupport::ZplRendering r =
      testsupport::RenderZpl(what == "MaxiCode" ? "^XA^PW640^LL400" + f.received.substr(3) : f.renderable, 80, 50, 8);
  if (!r.ok) return "(not rendered: " + r.error + ")";
  const testsupport::GreyImage symbol = r.image.DarkPart();
  testsupport::ZxingOptions o;
  o.formats = what;
  o.pure = what != "EAN13";
  const testsupport::Decoded d = what == "Codablock" ? testsupport::ReadCodablockRowsWithZxing(symbol)
                                                     : testsupport::ReadWithZxing(symbol.WithMargin(20), o);
  if (!d.ok) return "(unread: " + d.error + ")";
  if (what == "DataMatrix") {
    // a second reader: libdmtx reads only ECC 200
    const testsupport::Decoded m = testsupport::ReadWithDmtx(symbol.WithMargin(20));
    if (!m.ok || m.text != d.text) return "(libdmtx reads " + (m.ok ? m.text : m.error) + ")";
  }
  return d.text;
}

std::string NewLabel(const std::string& name) { return "CREATELABEL " + name + " 1 DrvZpl 0 800 500 1 1 0 0 0 0"; }

// Slot 0 prints to its file as a ZPL model of 8 dots a millimetre with a tag encoder.
void UseTagPrinter(Installation& inst) {
  const fs::path file = inst.DataHome() / "orvane" / "printer0.zpl";
  fs::create_directories(file.parent_path());
  inst.SetSlot(0, "DrvZpl", file.string(), "R402");
}

// Makes the kind's label with its lines set: the field's block as the field has it.
std::string Make(FramedClient& c, const Kind& k, const std::string& file) {
  EXPECT_EQ(c.Request(NewLabel(file)), "1");
  // the texts take their content first, the symbols after a placeholder
  const bool text = k.type == 1 || k.type == 3 || k.type == 7 || k.type == 18;
  const std::string content = k.content[0] ? (text ? k.content : std::string("- ") + k.content) : "-";
  EXPECT_NE(c.Request("ADDNEWFIELD " + std::to_string(k.type) + " 20 20 420 420 F 1 " + content), "-1");
  std::string block = Properties(c);
  EXPECT_EQ(block.substr(0, 1), "1") << block;
  // the content as a line of its own where the block has one: ADDNEWFIELD gives some kinds
  // only a placeholder
  std::map<std::string, std::string> lines = k.lines;
  if (k.content[0] && block.find("\r\n  CONTENT=") != std::string::npos)
    lines.emplace("CONTENT", std::string("\"") + k.content + "\"");
  block = WithPropLines(block.substr(1), lines);
  EXPECT_EQ(c.Request("DELETEFIELD F"), "1");
  EXPECT_EQ(c.Request("STRINGSETFIELDPROPS " + block), "1");
  return block;
}

struct Kept {
  std::string properties, printed, text, read;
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
  const std::string printed = Printed(c, data);
  EXPECT_EQ(printed, kept.printed);
  EXPECT_EQ(ReadBack(k, printed), kept.read);
}

}  // namespace labelroundtrip

using namespace labelroundtrip;

TEST(LabelRoundTrip, EveryKindSurvivesEveryFormOnANewConnectionAndAfterARestart) {
  for (Form form : {Form::kBinary, Form::kSqlite, Form::kText}) {
    SCOPED_TRACE(form == Form::kBinary ? "binary" : form == Form::kSqlite ? "SQLite" : "property text");
    Installation inst;
    // the set-up's own switch for SQLite label files
    if (form == Form::kSqlite) inst.SetSetting("Config=0", "Config=7956");
    UseTagPrinter(inst);
    std::map<int, Kept> kept;
    {
      RunningServer server(inst);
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
        held.read = ReadBack(k, held.printed);
        // what a reader takes from the symbol holds the field's data
        if (k.reads[0]) {
          EXPECT_NE(held.read.find(k.readsAs ? k.readsAs : k.content), std::string::npos)
              << held.read << "\n" << held.printed;
        }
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
    RunningServer again(inst);
    for (const Kind& k : Kinds()) {
      SCOPED_TRACE(std::string(k.what) + ", after a restart");
      FramedClient fresh(inst.port);
      ExpectSame(fresh, k, form, kept[k.type], again.Data());
    }
  }
}

// What the binary form has no room for: the save is refused, the file is not written, and
// the SQLite form keeps it all.
TEST(LabelRoundTrip, TheBinaryFormRefusesWhatItCannotKeep) {
  struct Row {
    const char* what;
    int type;
    const char* content;
    std::map<std::string, std::string> lines;
  };
  // what a field holds (300 characters of text, 99 of name) in more bytes than the binary
  // readers take back
  std::string longText, longName;
  for (int i = 0; i < 200; ++i) longText += "\xc3\xa9";
  for (int i = 0; i < 60; ++i) longName += "\xc3\xa9";
  const Row rows[] = {
      {"a field's comment", 1, "Commented", {{"COMMENT", "\"checked by QA\""}}},
      {"a field's driver id", 1, "Driver", {{"DRIVERID", "\"D-17\""}}},
      {"a text of more than 300 bytes", 1, "Long", {{"CONTENT", "\"" + longText + "\""}}},
      {"a name of more than 100 bytes", 1, "Named", {{"NAME", "\"" + longName + "\""}}},
      {"a void text of more than 10 bytes", 17, "3034F4AB", {{"VOIDTEXT", "\"VOID LABEL TEXT\""}}},
  };
  for (const bool sqlite : {false, true}) {
    SCOPED_TRACE(sqlite ? "SQLite label files" : "binary label files");
    Installation inst;
    if (sqlite) inst.SetSetting("Config=0", "Config=7956");
    RunningServer server(inst);
    FramedClient c(inst.port);
    int n = 0;
    for (const Row& r : rows) {
      SCOPED_TRACE(r.what);
      const std::string name = "limit" + std::to_string(n++) + (sqlite ? ".lbld" : ".lblu");
      const Kind k{r.type, r.what, r.content, r.lines};
      Make(c, k, name);
      const std::string before = Properties(c);
      if (!sqlite) {
        // refused with the reason, which names the property
        const std::string answer = c.Request("SAVELABELWAIT 0 " + name).value_or("");
        EXPECT_EQ(answer.substr(0, 2), "0 ") << answer;
        EXPECT_NE(answer.find(r.lines.begin()->first), std::string::npos) << answer;
        EXPECT_FALSE(fs::exists(server.Data() / name));
        EXPECT_EQ(Properties(c), before) << "the label is as it was";
        continue;
      }
      ASSERT_EQ(c.Request("SAVELABELWAIT 0 " + name), "1");
      FramedClient fresh(inst.port);
      ASSERT_EQ(fresh.Request("LABEL " + name), "1");
      const std::string reopened = Properties(fresh);
      for (const auto& [key, value] : r.lines)
        EXPECT_NE(reopened.find("  " + key + "=" + value + "\r\n"), std::string::npos) << key << "\n" << reopened;
    }
  }
}

// A client reads a tag's passwords masked; the masked text written back over the field
// leaves the passwords it holds (the binary record carries each as four bytes, low first);
// sent for a field the label does not have, it makes none and the answer says why.
TEST(LabelRoundTrip, AMaskedPasswordKeepsTheStoredOneAndMakesNoNewField) {
  Installation inst;
  RunningServer server(inst);
  // 0x2468ACE1 and 0x87654321
  const Kind tag{17, "RFID", "3034F4AB", {{"ACCESSPASSWORD", "610839777"}, {"WRITEPASSWORD", "-2023406815"}}};
  const std::string access("\xE1\xAC\x68\x24", 4), write("\x21\x43\x65\x87", 4);
  {
    FramedClient c(inst.port);
    Make(c, tag, "secret.lblu");
    ASSERT_EQ(c.Request("SAVELABELWAIT 0 secret.lblu"), "1");
  }
  const std::string first = enginetest::ReadFile(server.Data() / "secret.lblu");
  ASSERT_NE(first.find(access), std::string::npos);
  ASSERT_NE(first.find(write), std::string::npos);
  FramedClient c(inst.port);
  ASSERT_EQ(c.Request("LABEL secret.lblu"), "1");
  const std::string shown = Properties(c);
  EXPECT_NE(shown.find("  ACCESSPASSWORD=********\r\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("  WRITEPASSWORD=********\r\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("610839777"), std::string::npos);
  ASSERT_EQ(c.Request("STRINGSETFIELDPROPS " + shown.substr(1)), "1");
  EXPECT_EQ(Properties(c), shown);
  ASSERT_EQ(c.Request("SAVELABELWAIT 0 again.lblu"), "1");
  const std::string again = enginetest::ReadFile(server.Data() / "again.lblu");
  EXPECT_NE(again.find(access), std::string::npos) << "the access password is kept";
  EXPECT_NE(again.find(write), std::string::npos) << "the write password is kept";
  // a new field has no stored password for the mask to keep: the block is refused, with why
  const std::string other = WithPropLines(shown.substr(1), {{"NAME", "\"Other\""}});
  const std::string answer = c.Request("STRINGSETFIELDPROPS " + other).value_or("");
  EXPECT_EQ(answer.substr(0, 2), "0 ") << answer;
  EXPECT_NE(answer.find("PASSWORD"), std::string::npos) << answer;
  EXPECT_EQ(c.Request("STRINGGETLABELFIELD Other"), "0") << "no field made";
  // without the masks the same block makes its field
  const std::string plain =
      WithPropLines(other, {{"ACCESSPASSWORD", "610839777"}, {"WRITEPASSWORD", "-2023406815"}});
  EXPECT_EQ(c.Request("STRINGSETFIELDPROPS " + plain), "1");
  EXPECT_EQ(c.Request("STRINGGETLABELFIELD Other").value_or("").substr(0, 1), "1");
}

// The SQLite file's version rows, counted by the sqlcipher tool with the label file key;
// -1 when it cannot read them.
int SqliteVersions(const fs::path& file) {
  int status = -1;
  const std::string out = sqltest::Sqlcipher(file, "Qx7tRw2nBv", "SELECT COUNT(*) FROM VERSIONS;", &status);
  return status == 0 && !out.empty() && std::isdigit(static_cast<unsigned char>(out[0])) ? std::atoi(out.c_str()) : -1;
}

// A print saves the counter kept on disk into the label's own file: a SQLite label stays
// one, with its versions, and a new connection opens the counted label.
TEST(LabelRoundTrip, APrintedSqliteLabelStaysASqliteLabelWithItsVersions) {
  Installation inst;
  inst.SetSetting("Config=0", "Config=7956");
  RunningServer server(inst);
  const fs::path file = server.Data() / "counted.lbld";
  FramedClient c(inst.port);
  const Kind counter{3, "counter text", "N-0042", {{"UPDATETODISK", "1"}, {"STEPSIZE", "1"}}};
  Make(c, counter, "counted.lbld");
  ASSERT_EQ(c.Request("SAVELABELWAIT 0 counted.lbld"), "1");
  ASSERT_EQ(c.Request("STRINGSETFIELDPROPS " + WithPropLines(Properties(c).substr(1), {{"XPOS", "40"}})), "1");
  ASSERT_EQ(c.Request("SAVELABELWAIT 0 counted.lbld"), "1");
  const int versions = SqliteVersions(file);
  ASSERT_GE(versions, 1);
  const std::string printed = Printed(c, server.Data());
  EXPECT_NE(printed.find("^XZ"), std::string::npos) << printed;
  EXPECT_NE(enginetest::ReadFile(file).substr(0, 4), "LABU") << "not rewritten as a binary label file";
  EXPECT_EQ(SqliteVersions(file), versions) << "the versions are kept";
  FramedClient fresh(inst.port);
  ASSERT_EQ(fresh.Request("LABEL counted.lbld"), "1");
  const std::string reopened = Properties(fresh);
  EXPECT_NE(reopened.find("  CONTENT=\"N-0043\"\r\n"), std::string::npos) << reopened;
  EXPECT_NE(reopened.find("  XPOS=40\r\n"), std::string::npos) << reopened;
}

// The switch chooses the form new files take, never which files open: a SQLite label file
// opens with the switch off and a binary one with it on, each as it was saved.
TEST(LabelRoundTrip, EitherFormOpensWhateverTheSwitchSays) {
  Installation inst;
  inst.SetSetting("Config=0", "Config=7956");
  const Kind text = Kinds().front();
  std::string sqlite, binary;
  {
    RunningServer server(inst);
    FramedClient c(inst.port);
    Make(c, text, "made.lbld");
    ASSERT_EQ(c.Request("SAVELABELWAIT 0 made.lbld"), "1");
    sqlite = Properties(c);
  }
  inst.SetSetting("Config=7956", "Config=0");
  {
    RunningServer server(inst);
    FramedClient c(inst.port);
    ASSERT_EQ(c.Request("LABEL made.lbld"), "1") << "a SQLite file with the switch off";
    EXPECT_EQ(Properties(c), sqlite);
    Make(c, text, "made.lblu");
    ASSERT_EQ(c.Request("SAVELABELWAIT 0 made.lblu"), "1");
    binary = Properties(c);
    EXPECT_EQ(enginetest::ReadFile(server.Data() / "made.lblu").substr(0, 4), "LABU");
  }
  inst.SetSetting("Config=0", "Config=7956");
  RunningServer server(inst);
  FramedClient c(inst.port);
  ASSERT_EQ(c.Request("LABEL made.lblu"), "1") << "a binary file with the switch on";
  EXPECT_EQ(Properties(c), binary);
}
