// Counter text jobs through the label's print command to the ZPL driver and a loopback
// printer: the printer counts a printer-font counter itself (one format, its serial
// command and the quantity); a TrueType counter is drawn label by label. An independent
// ZPL interpreter draws the formats and tesseract reads the numbers back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/hostif/HostCodes.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/tests/TrueTypeText.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "testsupport/FlockHolder.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/zpl/ZplRender.h"
#include "testsupport/StreamHash.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include "engine/fields/tests/TextOcr.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"
#include "testsupport/FontFaces.h"

namespace {

constexpr int kDotsPerMm = 6;  // the driver's default model
constexpr int kWidth = 1000, kHeight = 600;

// A label of a workspace whose printer slot 0 names the ZPL driver and a loopback port.
struct ZplCounterLabel {
  // pictures: the driver sends the label's pictures as one ^GFA image, which the
  // interpreter draws
  ZplCounterLabel(int port, bool pictures) : setup({{0, u"DrvZpl"}}), bound(&setup.ws, &setup.setup) {
    RegisterTextFieldTypes();
    const std::string target = "IP:127.0.0.1:" + std::to_string(port);
    setup.Slot(0)->SetPort(std::u16string(target.begin(), target.end()));
    if (pictures) setup.Slot(0)->SetDriverParameters(u"sb");
    bound.host.printer.SetDriverFolder(testsupport::BinDir());
    CLabel& label = *bound.label;
    label.Record().width = kWidth;
    label.Record().height = kHeight;
    std::char_traits<char16_t>::copy(label.Record().printerName, u"DrvZpl", 7);
    label.Record().printerNumber = 0;
    loaded = setup.opened && label.LoadPrinterDriverIfNeeded(nullptr, u"DrvZpl", pictures ? u"sb" : u"", nullptr, 0) == 1;
  }
  CFldAutonumText* Counter(int fontId, const char16_t* content, const char16_t* format) {
    auto* f = new CFldAutonumText(bound.label.get());
    f->SetFieldName(u"Serial");
    f->SetFieldContent(content, format);
    f->Record().box = RECT{100, 100, 700, 250};
    f->Text().fontId = std::uint16_t(fontId);
    if (fontId) {
      f->Text().sizeWidth = 303;
      f->Text().sizeHeight = 354;
    } else {
      fixedtext::Store(f->Text().ttFontName, u"Liberation Sans");
      f->Text().sizeHeight = 0x4000 | 80;
    }
    bound.label->AddFieldEx(f, 0, 0);
    return f;
  }
  void Print(int quantity) {
    bound.label->Data().job.quantity = quantity;
    bound.label->DoPrintCommand(0, nullptr, nullptr, 1);
  }
  labeltest::SetupFolder setup;
  labeltest::BoundLabel bound;
  bool loaded = false;
};

std::string Read(const std::string& format) {
  const testsupport::ZplRendering r = testsupport::RenderZpl(format, kWidth / 10.0, kHeight / 10.0, kDotsPerMm);
  if (!r.ok) return "(not drawn) " + r.error;
  QImage image(r.image.width, r.image.height, QImage::Format_RGB32);
  for (int y = 0; y < r.image.height; ++y)
    for (int x = 0; x < r.image.width; ++x) {
      const int v = r.image.at(x, y);
      image.setPixel(x, y, qRgb(v, v, v));
    }
  // the field's band only: the box is 10 to 25 mm down
  // the field's box only (10 to 70 mm across, 10 to 25 mm down): the driver's label image
  // ends in a dark column of its padding bits
  return texttest::Ocr(image.copy(0, 8 * kDotsPerMm, 68 * kDotsPerMm, 20 * kDotsPerMm));
}

}  // namespace

TEST(CounterTextZpl, ThePrinterCountsAPrinterFontCounter) {
  testsupport::LoopbackCapture printer;
  ZplCounterLabel z(printer.Port(), false);
  ASSERT_TRUE(z.loaded);
  z.Counter(102, u"AB098", u"AB^^^")->SetCounterData(2, kSetCountingOffText, 1);
  z.Print(6);
  const std::vector<std::string> formats = testsupport::ZplFormats(printer.WaitFor(1 << 20, 5000));
  ASSERT_EQ(formats.size(), 1u);
  const std::string& f = formats[0];
  // the serial command: start value, step 1, leading zeros kept; two labels a value
  std::smatch m;
  ASSERT_TRUE(std::regex_search(f, m, std::regex(R"(\^SNAB098,1,Y)"))) << f;
  EXPECT_NE(f.find("^PQ6,0,2,"), std::string::npos) << f;
  // the interpreter has no ^SN: the first label, its data written plainly
  EXPECT_EQ(Read(std::regex_replace(f, std::regex(R"(\^SN(AB098),1,Y)"), "^FD$1")), "AB098");
}

TEST(CounterTextZpl, ATrueTypeCounterIsDrawnLabelByLabel) {
  testsupport::LoopbackCapture printer;
  ZplCounterLabel z(printer.Port(), true);
  ASSERT_TRUE(z.loaded);
  // no 0 after a letter or blank: tesseract reads it as an O
  z.Counter(0, u"LOT 4798", u"LOT ^^^^");
  z.Print(3);
  const std::vector<std::string> formats = testsupport::ZplFormats(printer.WaitFor(1 << 20, 5000));
  ASSERT_EQ(formats.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(formats[std::size_t(i)].find("^GFA"), std::string::npos);
    EXPECT_EQ(Read(formats[std::size_t(i)]), "LOT " + std::to_string(4798 + i));
  }
}

// TrueType counters of many looks side by side on one label (plain, turned three ways,
// reversed, struck through, aligned right and mirrored and centred beyond ASCII), drawn one
// after another label by label, each picture stored and recalled: what one picture's drawing
// leaves behind changes nothing of the next. Then a job of longer texts turned the other
// ways, whose pictures have other sizes. Each job's stream as it was recorded (a 64-bit
// FNV-1a and its size).
TEST(CounterTextZpl, CountersOfManyLooksOnOneLabelStreamAsRecorded) {
  struct Look {
    const char16_t *content, *format;
    RECT box;
    int rotation;
    std::uint8_t textFlags, extraFlags, styleFlags, alignment;
  };
  const std::vector<Look> looks = {
      {u"LOT 4798", u"LOT ^^^^", {20, 20, 420, 100}, 0, 0, 0, 0, 0},
      {u"LOT 4798", u"LOT ^^^^", {450, 20, 530, 420}, 1, 0, 0, 0, 0},
      {u"LOT 4798", u"LOT ^^^^", {20, 120, 420, 200}, 2, kTxtInverse, 0, 0, 0},
      {u"LOT 4798", u"LOT ^^^^", {560, 20, 640, 420}, 3, 0, kExtStrikeThrough, 0, 0},
      {u"\u00C6r\u00F8 98", u"\u00C6r\u00F8 ^^", {20, 220, 420, 300}, 0, 0, 0, 0, 1},
      {u"Z\u00FCrich 7", u"Z\u00FCrich ^", {20, 320, 420, 400}, 0, 0, 0, kStyMirror, 2},
  };
  struct Job {
    const char16_t *content, *format;  // in place of every look's own, when given
    int turn;                          // added to every look's rotation
    std::size_t pictures;              // stored with ~DG
    const char* recorded;
  };
  // the two-place counter runs out on the third label of the first job: that label is
  // dropped whole, the pictures of its fields before the counter with it
  const Job jobs[] = {{nullptr, nullptr, 0, 2 * looks.size(), "3fc6fe90e1c645fc/13594"},
                      {u"LOT 1234567", u"LOT ^^^^^^^", 1, 3 * looks.size(), "c449f235dfcb92ba/11073"}};
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.recorded);
    testsupport::LoopbackCapture printer;
    ZplCounterLabel z(printer.Port(), false);
    ASSERT_TRUE(z.loaded);
    z.setup.setup.Data().EnableMirror = 1;
    for (const Look& look : looks) {
      CFldAutonumText* f = z.Counter(0, job.content ? job.content : look.content, job.format ? job.format : look.format);
      f->Record().box = look.box;
      f->Record().rotation = std::int16_t((look.rotation + job.turn) & 3);
      f->Text().sizeHeight = 0x4000 | 60;
      f->Text().textFlags |= look.textFlags;
      f->Text().extraFlags |= look.extraFlags;
      f->Text().styleFlags |= look.styleFlags;
      f->Text().alignment = look.alignment;
    }
    z.Print(3);
    const std::string stream = printer.WaitFor(1 << 22, 5000);
    std::size_t pictures = 0;
    for (std::size_t at = stream.find("~DG"); at != std::string::npos; at = stream.find("~DG", at + 1)) ++pictures;
    EXPECT_EQ(pictures, job.pictures);
    std::ostringstream got;
    got << std::hex << testsupport::StreamHash(stream) << std::dec << "/" << stream.size();
    EXPECT_EQ(got.str(), job.recorded) << stream.substr(0, 4000);
  }
}

// A counter kept in the label (updated to disk) drawn label by label, three labels: they
// print the three values in turn and the counter moves by three (not once per label and
// again for every label before it). A printer that drops the connection after 50 bytes
// fails the job, and the counter moves only by the labels the job counts as taken: no
// fewer than the printer read whole, no more than it read and held unread when it went.
TEST(CounterTextZpl, ADroppedJobMovesTheCounterOnlyByTheLabelsThePrinterTook) {
  std::string whole;
  for (std::size_t drop : {std::size_t(0), std::size_t(50)}) {
    SCOPED_TRACE(drop);
    testsupport::ZplPrinterPeer printer;
    if (drop) printer.CloseAfter(drop);
    ZplCounterLabel z(printer.Port(), true);
    ASSERT_TRUE(z.loaded);
    CFldAutonumText* f = z.Counter(0, u"LOT 4798", u"LOT ^^^^");
    f->Text().optionFlags |= kOptUpdateToDisk;
    z.Print(3);
    ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
    const int sent = z.bound.label->Data().job.labelsSent;
    EXPECT_EQ(z.bound.label->Data().job.outputFailed, drop ? 1 : 0);
    std::u16string moved = u"LOT ";
    for (char c : std::to_string(4798 + sent)) moved += char16_t(c);
    EXPECT_EQ(fixedtext::View(f->Text().content), moved);
    if (drop) {
      const std::size_t read = printer.Received().size();
      EXPECT_GE(sent, testsupport::ZplFormatsWithin(whole, read));
      EXPECT_LE(sent, testsupport::ZplFormatsWithin(whole, read + printer.UnreadAtCue()));
      EXPECT_LT(sent, 3);
      continue;
    }
    whole = printer.Received();
    EXPECT_EQ(sent, 3);
    const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
    ASSERT_EQ(formats.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Read(formats[std::size_t(i)].renderable), "LOT " + std::to_string(4798 + i));
  }
}

namespace {

// The field data of every label the printer printed, in order.
std::vector<std::string> PrintedValues(testsupport::ZplPrinterPeer& printer) {
  std::vector<std::string> out;
  for (const testsupport::ZplPrintedFormat& f : printer.Printed())
    for (int copy = 0; copy < f.quantity; ++copy)
      out.insert(out.end(), f.fieldData.begin(), f.fieldData.end());
  return out;
}

}  // namespace

// A global counter text in printer font, jobs of one label and jobs of one-label passes,
// first with each job's save after it finding the constants file locked by another
// process (so that the value the job took stays reserved in the label), then with the file
// free (the saves after each pass and after the series write nothing back): each label
// takes its own value, label by label (never counted by the printer from one value), and
// the file holds the value after the last one printed.
TEST(CounterTextZpl, GlobalValuesNeverRepeatWhenTheSaveFindsTheFileLocked) {
  testsupport::ZplPrinterPeer printer;
  ZplCounterLabel z(printer.Port(), false);
  ASSERT_TRUE(z.loaded);
  CFldAutonumText* f = z.Counter(102, u"S0000", u"S^^^^");
  f->Text().optionFlags |= kOptGlobalCounter;
  CLabel& label = *z.bound.label;
  label.SetCounterLockWait(std::chrono::milliseconds(200));
  const std::filesystem::path ini = plat::PathFromWide(label.GlobalCounterFile());
  std::optional<testsupport::FlockHolder> holder;
  bool lockAtEnd = false;
  // the end of the job's last pass comes before its counters are saved
  z.bound.gui.OnCall([&](int code, tagHOSTBLOCK*, HostWord*) {
    if (code == guiif::kPrintStateReset && lockAtEnd && !holder) {
      holder.emplace(ini.string() + ".lock");
      EXPECT_TRUE(holder->Held());
    }
    return false;
  });
  struct Job {
    int quantity;
    bool locked;
    const char* storedAfter;
  };
  const Job jobs[] = {{1, true, "S0001"},  {1, true, "S0002"},  {3, true, "S0005"},
                      {1, false, "S0006"}, {2, false, "S0008"}, {1, false, "S0009"}};
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.quantity);
    lockAtEnd = job.locked;
    z.Print(job.quantity);
    EXPECT_EQ(holder.has_value(), job.locked) << "the save found the file locked";
    holder.reset();
    EXPECT_EQ(plat::ini::Get(ini.string(), "Serial", "Value", ""), job.storedAfter);
  }
  ASSERT_TRUE(printer.WaitForConnectionsEnded(6));
  EXPECT_EQ(PrintedValues(printer), (std::vector<std::string>{"S0000", "S0001", "S0002", "S0003", "S0004", "S0005",
                                                               "S0006", "S0007", "S0008"}));
  EXPECT_EQ(printer.Received().find("^SN"), std::string::npos) << "the printer never counts a global counter";
}

// The host stops a job of three labels (it sets the stop in the print state it is shown
// before each field): stopped on its first label, the printer gets no label at all (no
// blank filler label in its place); stopped on the second, it gets the first label alone
// (no empty label after it). The values the stopped labels took are never printed later.
TEST(CounterTextZpl, AStoppedJobSendsNoLabelForTheLabelItStoppedOn) {
  struct Case {
    int stopAt;  // the label the host stops the job on
    std::vector<std::string> printed;
  } cases[] = {{0, {}}, {1, {"S0000"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stopAt);
    testsupport::ZplPrinterPeer printer;
    ZplCounterLabel z(printer.Port(), false);
    ASSERT_TRUE(z.loaded);
    z.Counter(102, u"S0000", u"S^^^^")->Text().optionFlags |= kOptGlobalCounter;
    CLabel& label = *z.bound.label;
    z.bound.gui.OnCall([&](int code, tagHOSTBLOCK* block, HostWord*) {
      if (code == guiif::kTestCancelPrint && block && label.Data().printState.printedCount == c.stopAt)
        reinterpret_cast<tagPRINT_JOB*>(block->w[0])->stopRequest = 1;
      return false;
    });
    z.Print(3);
    EXPECT_NE(label.Data().job.cancelled, 0);
    ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
    const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
    EXPECT_EQ(formats.size(), c.printed.size()) << printer.Received();
    EXPECT_EQ(PrintedValues(printer), c.printed);
    EXPECT_EQ(printer.Received().find("^FD ^FS"), std::string::npos) << "no filler label";
  }
}

namespace {

// A format's pictures in the order it recalls them, as the printer holds them (the
// renderable format carries each recalled graphic inline as plain hex): the text of each
// "^GFA" command's data.
std::vector<std::string> RecalledPictures(const testsupport::ZplPrintedFormat& f) {
  std::vector<std::string> out;
  for (std::size_t at = f.renderable.find("^GFA,"); at != std::string::npos;
       at = f.renderable.find("^GFA,", at + 5)) {
    const std::size_t end = f.renderable.find('^', at + 5);
    out.push_back(f.renderable.substr(at, end - at));
  }
  return out;
}

// FNV-1a of a text, to hold the pictures of a job in a line each.
std::uint64_t Fnv(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The label of the print server's road: a fixed TrueType text and a TrueType counter text
// below it, with default driver settings, so each is a stored graphic recalled by name.
void AddFixedText(ZplCounterLabel& z) {
  texttest::AddTrueTypeText(*z.bound.label, u"Article", u"Article-4711", RECT{100, 300, 700, 400});
}

}  // namespace

// A job of several labels whose TrueType counter changes label by label, beside a fixed
// TrueType text, with the driver's default settings: every label recalls both pictures,
// and each label's pictures are exactly those a fresh one-label job of that label's value
// prints (nothing kept from an earlier label shows), the counter reading back as its value.
// The fixed text's picture is downloaded once for the job, the counter's with each label.
// The pictures' bytes are also held against those this job has always printed.
TEST(CounterTextZpl, EachLabelOfAJobRecallsItsOwnTrueTypePictures) {
  constexpr int kLabels = 5;
  testsupport::ZplPrinterPeer printer;
  ZplCounterLabel z(printer.Port(), false);
  ASSERT_TRUE(z.loaded);
  AddFixedText(z);
  z.Counter(0, u"LOT 4798", u"LOT ^^^^");
  z.Print(kLabels);
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(printer.RefusalText(), "");
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), std::size_t(kLabels)) << printer.Received().substr(0, 2000);
  std::vector<std::vector<std::string>> job;
  for (const testsupport::ZplPrintedFormat& f : formats) {
    EXPECT_EQ(f.recalled, (std::vector<std::string>{"R:BTMAP001.GRF", "R:BTMAP002.GRF"})) << f.received;
    job.push_back(RecalledPictures(f));
  }
  for (int i = 0; i < kLabels; ++i) {
    SCOPED_TRACE(i);
    const std::string value = "LOT " + std::to_string(4798 + i);
    testsupport::ZplPrinterPeer alone;
    ZplCounterLabel one(alone.Port(), false);
    ASSERT_TRUE(one.loaded);
    AddFixedText(one);
    one.Counter(0, std::u16string(value.begin(), value.end()).c_str(), u"LOT ^^^^");
    one.Print(1);
    ASSERT_TRUE(alone.WaitForConnectionsEnded(1));
    const std::vector<testsupport::ZplPrintedFormat> own = alone.Printed();
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(job[std::size_t(i)].size(), 2u);
    EXPECT_TRUE(job[std::size_t(i)] == RecalledPictures(own[0])) << "label " << i + 1 << " differs from its own job";
    if (i == 0 || i + 1 == kLabels) {
      EXPECT_EQ(Read(formats[std::size_t(i)].renderable), value);
    }
  }
  // FNV-1a of each label's two pictures as the printer held them
  std::string hashes;
  for (const std::vector<std::string>& pictures : job)
    for (const std::string& p : pictures) {
      char line[24];
      std::snprintf(line, sizeof line, "%016llx ", static_cast<unsigned long long>(Fnv(p)));
      hashes += line;
    }
  EXPECT_EQ(hashes, "c7858348be480612 747a4d3617742247 c7858348be480612 545d72f29baca5cf c7858348be480612 "
                    "5ea1e2c8f4b16dd2 c7858348be480612 a5133f617582cce6 c7858348be480612 d76401669ea461c0 ");
  const std::string received = printer.Received();
  auto count = [&](const std::string& part) {
    int n = 0;
    for (std::size_t at = received.find(part); at != std::string::npos; at = received.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("~DGBTMAP001,"), 1) << received;
  EXPECT_EQ(count("~DGBTMAP002,"), kLabels) << received;
  // and the job's bytes as they were sent, graphic data in the driver's encoding included
  EXPECT_EQ(Fnv(received), 18302550544406121689ull) << received;
  // a new job does not lean on what the last one stored: it downloads the fixed text again
  // before it recalls it
  z.Print(2);
  ASSERT_TRUE(printer.WaitForConnectionsEnded(2));
  EXPECT_EQ(printer.RefusalText(), "");
  const std::string next = printer.Received().substr(received.size());
  ASSERT_NE(next.find("~DGBTMAP001,"), std::string::npos) << next;
  EXPECT_LT(next.find("~DGBTMAP001,"), next.find("^XGBTMAP001")) << next;
}

// TrueType counters of several looks (faces, styles, widths, spacing, turns, alignment,
// reversed, a value that grows wider, characters beyond ASCII),
// three labels each through the ZPL driver with its default settings:
// each look's printed formats, each with the bytes of the pictures it recalls as the printer
// held them, are held against those it has always printed, so that no pixel of a counter's
// picture moves when its measuring or drawing is made cheaper (nor when a picture is
// downloaded fewer times).
TEST(CounterTextZpl, CountersOfEveryLookPrintTheBytesTheyAlwaysPrinted) {
  struct Look {
    const char* name;
    const char16_t* face;
    std::uint16_t style, width, height, interspace, alignment;
    std::int16_t rotation;
    const char16_t* content;
    const char16_t* format;
    std::uint64_t job;
    std::uint8_t flags = 0;
  };
  const Look looks[] = {
      {"plain", u"Liberation Sans", 0, 0, 0x4000 | 80, 400, 0, 0, u"LOT 4798", u"LOT ^^^^", 0x39d8602b80bdb601ull},
      {"bold serif", u"Liberation Serif", kStyleBase | kStyleBold, 0, 0x4000 | 60, 400, 0, 0, u"No. 0097",
       u"No. ^^^^", 0xa9d82cf7ec5f9a15ull},
      {"italic, wide, spaced", u"DejaVu Sans", kStyleBase | kStyleItalic, 0x4000 | 40, 0x4000 | 70, 410, 0, 0,
       u"A-1199", u"A-^^^^", 0x9cc7689ccac43ed8ull},
      {"narrow, right", u"DejaVu Sans", 0, 0x4000 | 15, 0x4000 | 50, 400, 2, 0, u"7", u"^^^^", 0xffb937442abbc1f3ull},
      {"centred, underlined", u"Liberation Sans", kStyleBase | kStyleUnderline, 0, 0x4000 | 45, 400, 1, 0,
       u"S 0998", u"S ^^^^", 0x6888a681a1028237ull},
      {"a quarter turn", u"Liberation Sans", 0, 0, 0x4000 | 50, 400, 0, 1, u"Q 123", u"Q ^^^", 0x53dd5cb8648fb06cull},
      {"half a turn", u"DejaVu Serif", 0, 0, 0x4000 | 50, 400, 0, 2, u"H 0999", u"H ^^^^", 0x74cb653ffaf7e1c5ull},
      {"three quarters", u"Liberation Mono", 0, 0, 0x4000 | 40, 400, 0, 3, u"T 41", u"T ^^", 0xb701ec53c93daec6ull},
      {"fitted to its box", u"Liberation Sans", 0, 0, 0x4000 | 50, 400, 0, 0, u"F 12", u"F ^^", 0x241adc84fe93839cull, kTxtFit},
      {"fitted, turned, spaced", u"DejaVu Sans", kStyleBase | kStyleBold, 0, 0x4000 | 50, 390, 0, 1, u"G 0998",
       u"G ^^^^", 0xbfd860c9225bc1dfull, kTxtFit},
      {"reversed", u"Liberation Sans", 0, 0, 0x4000 | 50, 400, 0, 0, u"R 0998", u"R ^^^^", 0x7dd030dca7b36b57ull, kTxtInverse},
      {"reversed, turned, centred", u"DejaVu Sans", 0, 0, 0x4000 | 45, 400, 1, 3, u"V 41", u"V ^^", 0x9c05a73c5296cb70ull,
       kTxtInverse},
      {"growing, right", u"Liberation Sans", 0, 0, 0x4000 | 50, 400, 2, 0, u"0098", u"^^^^", 0xb7a805045805a445ull, kTxtSuppressZeros},
      {"growing, centred, turned", u"DejaVu Serif", 0, 0, 0x4000 | 40, 400, 1, 1, u"N 009", u"N ^^^", 0x027fc12be7b7c014ull,
       kTxtSuppressZeros},
      {"beyond ASCII", u"DejaVu Sans", 0, 0, 0x4000 | 50, 400, 0, 0, u"\u00D8\u00E9 \u20AC 17",
       u"\u00D8\u00E9 \u20AC ^^", 0xdeb6c5291341a79full},
  };
  for (const Look& look : looks) ASSERT_EQ(testsupport::MissingFaces(testsupport::text::N(look.face).c_str()), "");
  std::string hashes, wanted;
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    testsupport::ZplPrinterPeer printer;
    ZplCounterLabel z(printer.Port(), false);
    ASSERT_TRUE(z.loaded);
    AddFixedText(z);
    CFldAutonumText* counter = z.Counter(0, look.content, look.format);
    fixedtext::Store(counter->Text().ttFontName, look.face);
    counter->Text().textStyle = look.style;
    counter->Text().sizeWidth = look.width;
    counter->Text().sizeHeight = look.height;
    counter->Text().charInterspace = look.interspace;
    counter->Text().alignment = look.alignment;
    counter->Record().rotation = look.rotation;
    counter->Text().textFlags |= look.flags;
    z.Print(3);
    ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
    EXPECT_EQ(printer.RefusalText(), "");
    EXPECT_EQ(printer.Printed().size(), 3u);
    char line[24];
    std::string printed;
    for (const testsupport::ZplPrintedFormat& f : printer.Printed()) {
      printed += f.received;
      for (const std::string& p : RecalledPictures(f)) printed += p;
    }
    std::snprintf(line, sizeof line, "%016llx ", static_cast<unsigned long long>(Fnv(printed)));
    hashes += line;
    std::snprintf(line, sizeof line, "%016llx ", static_cast<unsigned long long>(look.job));
    wanted += line;
  }
  EXPECT_EQ(hashes, wanted);
}
