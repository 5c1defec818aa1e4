// Counter text fields counted by real print jobs to the recording fake driver: the value of
// each label as printer text, or as a bitmap that tesseract reads; what the label keeps
// after the job; the printer counting by itself when it can.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/FldText.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/CounterFileSetup.h"
#include "engine/printing/job/PrintLabel.h"
#include "platform/gdi/Gdi.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "testsupport/FlockHolder.h"
#include "testsupport/TempFolder.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include "engine/fields/tests/TextOcr.h"
#include "platform/gdi/QtBridge.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

// A label bound to the fake driver, which prints no TrueType font itself (sub-code 108
// answers 0): TrueType counters go as bitmaps, kept as pictures.
struct CountingLabel : labeltest::BoundLabel {
  explicit CountingLabel(CSetupData* setup = nullptr) : labeltest::BoundLabel(nullptr, setup) {
    Install("CNT.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"CNT", nullptr), 1);
    sink().Answer(subcode::Capabilities, prncap::kPrinterSerial);
    sink().AnswerCode(PRNIO_StartPrintLabel, 1);
    tagLABEL_NEW& r = label->Record();
    r.columns = 1;
    r.rows = 1;
    r.width = 1000;
    r.height = 600;
    label->Data().job.lastPrinterOfSet = 1;
    RegisterTextFieldTypes();
    sink().OnCall([this](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (hook)
        if (std::optional<PrnWord> answer = hook(call)) return answer;
      if (call.code == PRNIO_pBitBlt) {
        pictures.push_back(plat::gdi::ImageFromBitmap(FromPrnWord<std::remove_pointer_t<HBITMAP>>(args[2])));
        bitmaps.push_back(args[2]);
        return PrnWord(1);
      }
      if (call.code == PRNIO_pText) {
        // a printer that stops taking labels (the job ends there) after failAfter texts
        if (failAfter >= 0 && int(texts.size()) >= failAfter) return PrnWord(0);
        texts.push_back(call.text);
        return PrnWord(1);
      }
      return std::nullopt;
    });
    sink().ClearLog();
  }
  // A counter in a printer font (font 2), or TrueType when fontId is 0.
  CFldAutonumText* Counter(const char16_t* name, const char16_t* content, const char16_t* format, int fontId = 2) {
    auto* f = new CFldAutonumText(label.get());
    f->SetFieldName(name);
    f->SetFieldContent(content, format);
    f->Record().box = RECT{100, 100, 600, 200};
    f->Text().fontId = std::uint16_t(fontId);
    if (!fontId) Store(f->Text().ttFontName, u"Liberation Sans");
    f->Text().sizeHeight = 0x4000 | 60;
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  // A TrueType counter "Serial" (N 4798 counting by one) below the fixed TrueType text
  // "Lot" (LOT 4711), both going as pictures; the text field.
  CFldText* CounterBesideFixedText() {
    CFldAutonumText* counter = Counter(u"Serial", u"N 4798", u"N ^^^^", 0);
    counter->Record().box = RECT{100, 300, 600, 400};
    counter->SetCounterData(1, kSetCountingOffText, 1);
    auto* text = new CFldText(label.get());
    text->SetFieldName(u"Lot");
    text->SetFieldContent(u"LOT 4711", nullptr);
    text->Record().box = RECT{100, 100, 600, 200};
    Store(text->Text().ttFontName, u"Liberation Sans");
    text->Text().sizeHeight = 0x4000 | 60;
    label->AddFieldEx(text, 0, 0);
    return text;
  }
  int Job(int quantity) {
    label->Data().job.quantity = quantity;
    label->Data().job.labelsBeforePass = 0;  // a new job counts its labels from 0 (the print command's part)
    return label->PrintJob().doPrintLabel(u"", u"Untitled", label->Record(), 0, u"", 0, 1);
  }
  // The words of each counter record handed over (sub-code 13).
  static std::vector<std::vector<std::intptr_t>> CounterRecords() {
    std::vector<std::vector<std::intptr_t>> out;
    for (const auto& c : sink().Calls())
      if (c.code == PRNIO_GetPrinterName && c.subCode == subcode::CounterRecord && c.args[0]) {
        const auto* words = FromPrnWord<const std::intptr_t>(c.args[0]);
        out.emplace_back(words, words + 10);
      }
    return out;
  }
  std::vector<QImage> pictures;
  std::vector<PrnWord> bitmaps;  // the handle of each picture
  std::vector<std::string> texts;
  int failAfter = -1;
  // asked first for every driver call; an answer replaces the fixture's own
  std::function<std::optional<PrnWord>(const testsupport::DriverCall&)> hook;
};

std::string Narrow(std::u16string_view s) { return plat::Utf16ToUtf8(std::u16string(s)); }

}  // namespace

// Label by label (the driver refuses to count the field itself): each label prints its
// own value; a counter without a counter part prints nothing.
TEST(CounterTextJob, EachLabelPrintsItsValue) {
  struct Case {
    const char* what;
    const char16_t *content, *format;
    int group, setCounting, step;
    bool suppressZeros;
    std::vector<std::string> printed;
  } cases[] = {
      {"one by one", u"AB009", u"AB^^^", 1, 54, 1, false, {"AB009", "AB010", "AB011"}},
      {"groups of two", u"AB009", u"AB^^^", 2, 54, 1, false, {"AB009", "AB009", "AB010", "AB010"}},
      {"set counting", u"AB009", u"AB^^^", 2, 55, 1, false, {"AB009", "AB010", "AB009", "AB010"}},
      {"down by ten", u"N-0025", u"N-^^^^", 1, 54, -10, false, {"N-0025", "N-0015", "N-0005"}},
      {"without a format", u"N0010", u"", 1, 54, 1, false, {"N0010", "N0011", "N0012"}},
      {"without leading zeros", u"0008", u"^^^^", 1, 54, 1, true, {"8", "9", "10"}},
      {"no counter part", u"LOT", u"LOT", 1, 54, 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountingLabel fx;
    fx.sink().Answer(subcode::RefusesCounter, 1);
    CFldAutonumText* f = fx.Counter(u"Serial", c.content, c.format);
    f->SetCounterData(c.group, c.setCounting, c.step);
    if (c.suppressZeros) f->Text().textFlags |= kTxtSuppressZeros;
    const int labels = c.printed.empty() ? 3 : int(c.printed.size());
    EXPECT_EQ(fx.Job(labels), 1);
    EXPECT_EQ(fx.texts, c.printed);
    EXPECT_EQ(fx.label->Data().job.printerSerialises, 0);
    EXPECT_EQ(Narrow(View(f->Text().content)), Narrow(c.content)) << "not kept on disk";
  }
}

// A counter that would pass its last value stops the job before that label, up and down:
// no value is printed twice.
TEST(CounterTextJob, StopsBeforePassingItsLastValue) {
  struct Case {
    const char16_t *content, *format;
    int step;
    std::vector<std::string> printed;
  } cases[] = {
      {u"AB997", u"AB^^^", 1, {"AB997", "AB998", "AB999"}},
      {u"AB002", u"AB^^^", -1, {"AB002", "AB001", "AB000"}},
  };
  for (const Case& c : cases) {
    CountingLabel fx;
    fx.sink().Answer(subcode::RefusesCounter, 1);
    CFldAutonumText* f = fx.Counter(u"Serial", c.content, c.format);
    f->SetCounterData(1, kSetCountingOffText, c.step);
    EXPECT_NE(fx.Job(5), 1) << "the job does not end as printed";
    EXPECT_EQ(fx.texts, c.printed);
    EXPECT_EQ(f->CounterWrapped(), 1);
  }
}

namespace {

// One process's job of `labels` labels from the global counter text "Shared" kept in the
// folder's constants file; the values printed, one a line, or "failed".
std::string GlobalJob(const std::filesystem::path& folder, int labels, int failAfter = -1) {
  CSetupData setup;
  const std::u16string path = plat::WideFromPath(folder);
  std::char_traits<char16_t>::copy(setup.Data().FormulaPath, path.c_str(), path.size() + 1);
  CountingLabel fx(&setup);
  fx.sink().Answer(subcode::RefusesCounter, 1);
  fx.failAfter = failAfter;
  CFldAutonumText* f = fx.Counter(u"Shared", u"S0000", u"S^^^^");
  f->Text().optionFlags |= kOptGlobalCounter;
  const int printed = fx.Job(labels);
  std::string out;
  for (const std::string& t : fx.texts) out += t + "\n";
  return failAfter < 0 && printed != 1 ? "failed" : out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

}  // namespace

// Two processes printing 40-label jobs from one global counter text at the same time: each
// label takes its value from the constants file under the file's lock and stores the next
// one before it is sent, so the 80 values all differ and the file holds the one after the
// last.
TEST(CounterTextJob, TwoProcessesPrintDifferentGlobalValues) {
  testsupport::TempFolder dir;
  constexpr int kEach = 40;
  int pipes[2][2];
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    ASSERT_EQ(pipe(pipes[p]), 0);
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      close(pipes[p][0]);
      const std::string out = GlobalJob(dir.path(), kEach);
      const ssize_t n = write(pipes[p][1], out.data(), out.size());
      _exit(n == ssize_t(out.size()) ? 0 : 3);
    }
    close(pipes[p][1]);
  }
  std::vector<std::string> values;
  for (int p = 0; p < 2; ++p) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipes[p][0], buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(n));
    close(pipes[p][0]);
    int status = 0;
    waitpid(children[p], &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(lines.size(), std::size_t(kEach)) << text;
    values.insert(values.end(), lines.begin(), lines.end());
  }
  const std::set<std::string> distinct(values.begin(), values.end());
  EXPECT_EQ(distinct.size(), values.size()) << "a value was printed twice";
  ASSERT_EQ(distinct.size(), std::size_t(2 * kEach));
  EXPECT_EQ(*distinct.begin(), "S0000");
  EXPECT_EQ(*distinct.rbegin(), "S0079");
  EXPECT_EQ(plat::ini::Get((dir / "constant.ini").string(), "Shared", "Value", ""), "S0080");
}

// A job that ends after its tenth label leaves the constants file past every value sent,
// and the next job goes on from there.
TEST(CounterTextJob, AnEndedJobLeavesTheFilePastItsValues) {
  testsupport::TempFolder dir;
  const std::vector<std::string> sent = Lines(GlobalJob(dir.path(), 40, 10));
  ASSERT_EQ(sent.size(), 10u);
  EXPECT_EQ(sent.back(), "S0009");
  const std::string stored = plat::ini::Get((dir / "constant.ini").string(), "Shared", "Value", "");
  EXPECT_GT(stored, sent.back());
  const std::vector<std::string> next = Lines(GlobalJob(dir.path(), 2));
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0], stored);
}

// However a one-label job of a global counter ends, while the constants file is locked by
// another process at its end (so the save after the job cannot take the value it reserved
// back), the next job takes a value of its own, and the file holds the one after it.
TEST(CounterTextJob, EveryEndOfAJobLeavesNoValueForTheNextToRepeat) {
  struct Case {
    const char* what;
    std::function<std::optional<PrnWord>(CountingLabel&, const testsupport::DriverCall&)> end;
    std::vector<std::string> printed;  // by the first job, then the second
  } cases[] = {
      {"printed", nullptr, {"S0000", "S0001"}},
      {"stopped after the counter", [](CountingLabel& fx, const testsupport::DriverCall& call) -> std::optional<PrnWord> {
         if (call.code == PRNIO_pText && call.text == "S0000") fx.label->Data().job.stopRequest = 1;
         return std::nullopt;
       },
       {"S0000", "S0001"}},
      {"the counter refused by the driver", [](CountingLabel&, const testsupport::DriverCall& call) -> std::optional<PrnWord> {
         if (call.code == PRNIO_pText && call.text == "S0000") return PrnWord(0);
         return std::nullopt;
       },
       {"S0001"}},
      {"the job's end not reaching the printer", [](CountingLabel&, const testsupport::DriverCall& call) -> std::optional<PrnWord> {
         if (call.code == PRNIO_EndPrintLabel) return PrnWord(0);
         return std::nullopt;
       },
       {"S0000", "S0001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    labeltest::CounterFileSetup counters;
    CountingLabel fx(&counters.setup);
    fx.sink().Answer(subcode::RefusesCounter, 1);
    fx.label->SetCounterLockWait(std::chrono::milliseconds(200));
    CFldAutonumText* f = fx.Counter(u"Shared", u"S0000", u"S^^^^");
    f->Text().optionFlags |= kOptGlobalCounter;
    // a field after the counter: a stop raised while the counter prints ends the label there
    fx.Counter(u"Lot", u"LOT", u"LOT");
    const std::string ini = counters.File();
    std::optional<testsupport::FlockHolder> holder;
    fx.hook = [&](const testsupport::DriverCall& call) -> std::optional<PrnWord> {
      if (call.code == PRNIO_EndPrintLabel && !holder) holder.emplace(ini + ".lock");
      return c.end ? c.end(fx, call) : std::nullopt;
    };
    fx.Job(1);
    ASSERT_TRUE(holder && holder->Held());
    holder.reset();
    EXPECT_EQ(plat::ini::Get(ini, "Shared", "Value", ""), "S0001") << "past the value the first job took";
    fx.hook = nullptr;
    EXPECT_EQ(fx.Job(1), 1);
    EXPECT_EQ(fx.texts, c.printed);
    EXPECT_EQ(plat::ini::Get(ini, "Shared", "Value", ""), "S0002");
  }
}

// A TrueType counter the driver cannot print goes as bitmaps, one per label, each reading
// back as its label's value; the bitmap takes the counter record.
TEST(CounterTextJob, TrueTypeValuesReadBackFromTheBitmaps) {
  CountingLabel fx;
  // no 0 after a letter or blank: tesseract reads it as an O
  CFldAutonumText* f = fx.Counter(u"Serial", u"LOT 4798", u"LOT ^^^^", 0);
  f->SetCounterData(1, kSetCountingOffText, 1);
  EXPECT_EQ(fx.Job(3), 1);
  ASSERT_EQ(fx.pictures.size(), 3u);
  EXPECT_TRUE(fx.texts.empty());
  const char* values[] = {"LOT 4798", "LOT 4799", "LOT 4800"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(texttest::Ocr(fx.pictures[std::size_t(i)]), values[i]);
  EXPECT_EQ(CountingLabel::CounterRecords().size(), 3u);
}

// A fixed TrueType text beside a counter: its picture is drawn once and printed again
// label after label, while the counter's changes. A change to the text field between two
// labels (its content, its font, its size, its turn) prints the changed text on the next.
TEST(CounterTextJob, AFixedTextChangedBetweenLabelsPrintsItsNewPicture) {
  struct Case {
    const char* what;
    std::function<void(CFldText*)> change;
    const char* reads;  // what tesseract reads on the changed label (null: not asked)
  } cases[] = {
      {"content", [](CFldText* t) { t->SetFieldContent(u"LOT 4799", nullptr); }, "LOT 4799"},
      {"font", [](CFldText* t) { Store(t->Text().ttFontName, u"DejaVu Serif"); }, nullptr},
      {"size", [](CFldText* t) { t->Text().sizeHeight = 0x4000 | 40; }, nullptr},
      {"turn", [](CFldText* t) { t->Record().rotation = 2; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountingLabel fx;
    fx.sink().Answer(subcode::RefusesCounter, 1);
    CFldText* text = fx.CounterBesideFixedText();

    EXPECT_EQ(fx.Job(2), 1);
    c.change(text);
    EXPECT_EQ(fx.Job(1), 1);
    // each label: the counter's picture, then the text's (the fields' order)
    ASSERT_EQ(fx.pictures.size(), 6u);
    std::vector<QImage> counters, texts;
    for (std::size_t i = 0; i < fx.pictures.size(); ++i)
      (i % 2 ? texts : counters).push_back(fx.pictures[i].convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(texts[1], texts[0]) << "the same text prints the same picture";
    // A picture drawn anew is made while the kept one still lives, so the same handle is
    // the kept picture itself, and another handle a picture drawn again.
    EXPECT_EQ(fx.bitmaps[3], fx.bitmaps[1]) << "the second label sends the kept picture";
    EXPECT_NE(fx.bitmaps[5], fx.bitmaps[3]) << "the changed field is drawn again";
    EXPECT_NE(counters[1], counters[0]) << "the counter's picture follows its value";
    EXPECT_NE(texts[2], texts[1]) << "the changed field is drawn again";
    if (c.reads) {
      EXPECT_EQ(texttest::Ocr(texts[2]), c.reads);
    }
  }
}

// A kept picture is known by the values it is drawn from, never by the field's handles or
// the screen's drawing state. A fixed text beside a counter, holding a turned picture of
// its own (a handle): a new turned picture, the screen's saved colours or a comment between
// two labels keep the picture (the kept one goes again, not drawn anew); a content changed
// while the handle stays the same is drawn again and reads as the new content.
TEST(CounterTextJob, AKeptPictureIsKnownByWhatItDraws) {
  struct Case {
    const char* what;
    std::function<void(CFldText*)> change;
    const char* reads;  // what tesseract reads on the label after the change; null: kept
  } cases[] = {
      {"a new turned picture", [](CFldText* t) { t->FieldSetRotateObject(CreateBitmap(8, 8, 1, 1, nullptr)); },
       nullptr},
      {"the screen's saved colours",
       [](CFldText* t) {
         t->Record().hiliteActive = 1;
         t->Record().savedBkMode = 2;
         t->Record().savedBkColor = RGB(1, 2, 3);
         t->Record().savedTextColor = RGB(4, 5, 6);
       },
       nullptr},
      {"a comment", [](CFldText* t) { Store(t->Record().comment, u"checked"); }, nullptr},
      {"the content under the same handle", [](CFldText* t) { t->SetFieldContent(u"LOT 4799", nullptr); }, "LOT 4799"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountingLabel fx;
    fx.sink().Answer(subcode::RefusesCounter, 1);
    CFldText* text = fx.CounterBesideFixedText();
    text->FieldSetRotateObject(CreateBitmap(4, 4, 1, 1, nullptr));
    EXPECT_EQ(fx.Job(1), 1);
    const HBITMAP turned = text->Record().rotatedBitmap;
    c.change(text);
    if (c.reads) {
      EXPECT_EQ(text->Record().rotatedBitmap, turned) << "the same handle";
    }
    EXPECT_EQ(fx.Job(1), 1);
    // each label: the counter's picture, then the text's
    ASSERT_EQ(fx.pictures.size(), 4u);
    if (!c.reads) {
      EXPECT_EQ(fx.bitmaps[3], fx.bitmaps[1]) << "the kept picture goes again";
    } else {
      EXPECT_NE(fx.bitmaps[3], fx.bitmaps[1]) << "drawn again";
      EXPECT_EQ(texttest::Ocr(fx.pictures[3]), c.reads);
    }
  }
}

// A text printed as a picture is laid out as it prints (special characters converted by
// the driver, special fields expanded) and the printer asked for it once a label, whether
// its kept picture serves or it is drawn anew: a fixed text (drawn once, then kept) and a
// counter (drawn each label).
TEST(CounterTextJob, EachTextIsLaidOutOnceALabel) {
  CountingLabel fx;
  fx.sink().Answer(subcode::RefusesCounter, 1);
  fx.sink().Answer(subcode::Capabilities, prncap::kPrinterSerial | prncap::kConvertSpecial);
  fx.CounterBesideFixedText();
  fx.sink().ClearLog();
  EXPECT_EQ(fx.Job(3), 1);
  ASSERT_EQ(fx.pictures.size(), 6u);
  auto asked = [](int subCode) {
    int n = 0;
    for (const auto& c : CountingLabel::sink().Calls()) n += c.code == PRNIO_GetPrinterName && c.subCode == subCode;
    return n;
  };
  EXPECT_EQ(asked(subcode::ConvertSpecialChars), 2 * 3) << "two texts, three labels";
  // and the picture's rectangle in dots asked once a picture, whether it is kept or drawn
  EXPECT_EQ(asked(subcode::BitmapRect), 2 * 3);
}

// A banded driver (two bands a label) that needs only the places of pictures after the
// first band gets each text picture's call again there, at the first band's place with no
// bitmap and nothing else of the field; a printer text prints in every band. A driver that
// does not say so gets every field's whole print in every band.
TEST(CounterTextJob, ALaterBandThatNeedsOnlyThePlacesOfPicturesGetsNoPixelsForAFixedText) {
  for (const bool placesOnly : {true, false}) {
    SCOPED_TRACE(placesOnly ? "places only" : "whole fields");
    CountingLabel fx;
    fx.sink().Answer(subcode::RefusesCounter, 1);
    fx.sink().Answer(subcode::Capabilities, prncap::kPrinterSerial | prncap::kBanding);
    fx.CounterBesideFixedText();
    CFldAutonumText* printerText = fx.Counter(u"Batch", u"B 17", u"B ^^");
    printerText->Record().box = RECT{100, 450, 600, 550};
    printerText->SetCounterData(1, kSetCountingOffText, 1);
    int bandCalls = 0;
    fx.hook = [&](const testsupport::DriverCall& call) -> std::optional<PrnWord> {
      if (call.code != PRNIO_GetPrinterName) return std::nullopt;
      if (call.subCode == subcode::NextBand) return PrnWord(bandCalls++ % 3 < 2 ? 1 : 0);
      if (call.subCode == subcode::BandPicturePlaces) return PrnWord(placesOnly ? 1 : 0);
      return std::nullopt;
    };
    fx.sink().ClearLog();
    EXPECT_EQ(fx.Job(3), 1);
    // per label and band: the two pictures, then the printer text
    struct Sent {
      PrnWord x, y;
      bool pixels;
      bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> pictures;
    std::vector<int> fieldStarts;  // the driver's notices before each field, by band
    int notices = 0;
    for (const auto& c : CountingLabel::sink().Calls()) {
      if (c.code == PRNIO_pBitBlt) pictures.push_back({c.args[0], c.args[1], c.args[2] != 0});
      if (c.code == PRNIO_GetPrinterName && c.subCode == subcode::BeforeField) ++notices;
      if (c.code == PRNIO_GetPrinterName && c.subCode == subcode::NextBand) {
        fieldStarts.push_back(notices);
        notices = 0;
      }
    }
    ASSERT_EQ(pictures.size(), 3u * 2 * 2);
    EXPECT_EQ(fx.texts, (std::vector<std::string>{"B 17", "B 17", "B 18", "B 18", "B 19", "B 19"}));
    for (std::size_t label = 0; label < 3; ++label)
      for (std::size_t k = 0; k < 2; ++k) {
        const Sent& first = pictures[label * 4 + k];
        const Sent& second = pictures[label * 4 + 2 + k];
        EXPECT_TRUE(first.pixels);
        EXPECT_EQ(second.x, first.x);
        EXPECT_EQ(second.y, first.y);
        // the counter prints whole again: its print also sets what later fields read
        EXPECT_EQ(second.pixels, k == 0 || !placesOnly);
      }
    // a band that replays the fixed text's picture tells the driver of the other two fields
    EXPECT_EQ(fieldStarts, placesOnly ? (std::vector<int>{0, 3, 2, 0, 3, 2, 0, 3, 2})
                                      : (std::vector<int>{0, 3, 3, 0, 3, 3, 0, 3, 3}));
  }
}

// Kept on disk, the label holds the value after the job's last label, and the next job
// goes on from there.
TEST(CounterTextJob, UpdateToDiskKeepsTheNextValue) {
  CountingLabel fx;
  fx.sink().Answer(subcode::RefusesCounter, 1);
  CFldAutonumText* f = fx.Counter(u"Serial", u"AB009", u"AB^^^");
  f->Text().optionFlags |= kOptUpdateToDisk;
  EXPECT_EQ(fx.Job(3), 1);
  EXPECT_EQ(fx.texts, (std::vector<std::string>{"AB009", "AB010", "AB011"}));
  EXPECT_EQ(Narrow(View(f->Text().content)), "AB012");
  fx.texts.clear();
  EXPECT_EQ(fx.Job(2), 1);
  EXPECT_EQ(fx.texts, (std::vector<std::string>{"AB012", "AB013"}));
  EXPECT_EQ(Narrow(View(f->Text().content)), "AB014");
}

// Only global counters need the constants file: a label whose counters are its own prints
// while another process holds the file's lock, and never waits for it.
TEST(CounterTextJob, OwnCountersDoNotTakeTheConstantsFile) {
  labeltest::CounterFileSetup counters;
  CountingLabel fx(&counters.setup);
  fx.sink().Answer(subcode::RefusesCounter, 1);
  fx.label->SetCounterLockWait(std::chrono::milliseconds(200));
  CFldAutonumText* f = fx.Counter(u"Serial", u"AB009", u"AB^^^");
  f->Text().optionFlags |= kOptUpdateToDisk;
  testsupport::FlockHolder holder(counters.File() + ".lock");
  ASSERT_TRUE(holder.Held());
  EXPECT_EQ(fx.label->GetGlobalCounters(), 1);
  EXPECT_EQ(fx.Job(2), 1);
  EXPECT_EQ(fx.texts, (std::vector<std::string>{"AB009", "AB010"}));
  EXPECT_EQ(fx.label->UpdateGlobalCounters(), 1);
  f->Text().optionFlags |= kOptGlobalCounter;
  EXPECT_EQ(fx.label->UpdateGlobalCounters(), 0) << "a global counter waits for the lock";
}

// A text copying the counter prints the counter's value of each label; the counter's
// stored content stays.
TEST(CounterTextJob, ACopyPrintsTheSameValue) {
  struct Case {
    const char* what;
    bool global, copyFirst;
    std::vector<std::string> printed;  // in the order of the fields on the label
  } cases[] = {
      {"after the counter", false, false, {"AB009", "AB009", "AB010", "AB010", "AB011", "AB011"}},
      // the constants file holds AB100: the copy gets the value the counter takes for the label
      {"of a global counter", true, false, {"AB100", "AB100", "AB101", "AB101", "AB102", "AB102"}},
      {"of a global counter, the copy first", true, true, {"AB100", "AB100", "AB101", "AB101", "AB102", "AB102"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    labeltest::CounterFileSetup counters;
    const std::string ini = counters.File();
    ASSERT_TRUE(plat::ini::Set(ini, "Serial", "Value", "AB100"));
    CountingLabel fx(&counters.setup);
    fx.sink().Answer(subcode::RefusesCounter, 1);
    auto* copy = new CFldText(fx.label.get());
    copy->SetFieldName(u"Copy");
    copy->Text().dataSource = '"';
    Store(copy->Text().dataName, u"Serial");
    copy->Text().fontId = 2;
    copy->Record().box = RECT{100, 300, 600, 400};
    if (c.copyFirst) fx.label->AddFieldEx(copy, 0, 0);
    CFldAutonumText* counter = fx.Counter(u"Serial", u"AB009", u"AB^^^");
    if (c.global) counter->Text().optionFlags |= kOptGlobalCounter;
    if (!c.copyFirst) fx.label->AddFieldEx(copy, 0, 0);
    EXPECT_EQ(fx.Job(3), 1);
    EXPECT_EQ(fx.texts, c.printed);
    EXPECT_EQ(plat::ini::Get(ini, "Serial", "Value", ""), c.global ? "AB103" : "AB100");
  }
}

// A printer that counts the field itself gets the label once, with the counter record
// before the field's start value; the job's quantity does the rest.
TEST(CounterTextJob, ThePrinterCountsByItself) {
  CountingLabel fx;
  CFldAutonumText* f = fx.Counter(u"Serial", u"AB009", u"AB^^^");
  f->SetCounterData(2, kSetCountingOffText, 3);
  f->Text().textFlags |= kTxtSuppressZeros;
  EXPECT_EQ(fx.Job(6), 1);
  EXPECT_EQ(fx.label->Data().job.printerSerialises, 1);
  EXPECT_EQ(fx.texts, (std::vector<std::string>{"AB009"})) << "no leading zeros before the letters";
  const auto records = CountingLabel::CounterRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0][0], 2);
  EXPECT_EQ(records[0][1], 3);
  EXPECT_EQ(records[0][2], 1) << "the value steps once per group";
  EXPECT_EQ(records[0][3], 1) << "leading zeros suppressed";
  // each reason the printer cannot makes the job go label by label
  struct Case {
    const char* what;
    int subCode, answer;
  } refusals[] = {{"font", 118, 1}, {"record", 115, 1}, {"format", 180, 1}, {"too many digits", 14, 2}};
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.what);
    CountingLabel again;
    again.sink().Answer(c.subCode, c.answer);
    again.Counter(u"Serial", u"AB009", u"AB^^^");
    EXPECT_EQ(again.Job(2), 1);
    EXPECT_EQ(again.label->Data().job.printerSerialises, 0);
    EXPECT_EQ(again.texts, (std::vector<std::string>{"AB009", "AB010"}));
  }
}
