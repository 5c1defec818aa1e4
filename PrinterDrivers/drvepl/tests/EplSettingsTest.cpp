// The driver parameter text read into the model settings, and the parts that stand apart
// from the module: short names, clock placeholders, data fields and code pages.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PrinterDrivers/drvepl/EplClock.h"
#include "PrinterDrivers/drvepl/EplForms.h"
#include "PrinterDrivers/drvepl/EplNames.h"
#include "PrinterDrivers/drvepl/EplSettings.h"
#include "PrinterDrivers/drvepl/EplText.h"
#include "testsupport/ChildProcess.h"

namespace eplsettingstest {

TEST(EplSettings, ParameterTexts) {
  struct Case {
    const char* text;
    int model, factor, memory, printerClass;
    bool extraMemory, storedFormat, clock, cutter;
  } cases[] = {
      {"TLP-2844 NC", 1, 80, 225, 0, false, false, false, false},
      {"QB-450 M512", 13, 120, 1000, 2, true, true, true, false},
      {"P-2242 M512", 7, 80, 119, 0, false, true, false, false},
      {"P-2242 C", 7, 80, 119, 0, false, true, true, false},  // the model leaves the clock as the words set it
      {"LP-3842 cut m300", 3, 118, 364, 0, true, true, true, true},
      {"tlp-2642 m200 uf", 1, 80, 245, 0, true, true, true, false},
      {"SRP-770 c", 20, 80, 119, 0, false, true, false, false},  // clock off on this model
      {"STRATA NC C", 19, 80, 482, 0, false, true, false, false},  // NC wins over C, wherever it stands
      {"Unknown-Model", 0, 80, 119, 0, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EplSettings s;
    ParseEplParams(c.text, s);
    EXPECT_EQ(s.model, c.model);
    EXPECT_EQ(s.horizontal, c.factor);
    EXPECT_EQ(s.vertical, c.factor);
    EXPECT_EQ(s.memory, c.memory);
    EXPECT_EQ(s.printerClass, c.printerClass);
    EXPECT_EQ(s.extraMemory, c.extraMemory);
    EXPECT_EQ(s.storedFormat, c.storedFormat);
    EXPECT_EQ(s.clock, c.clock);
    EXPECT_EQ(s.cutter, c.cutter);
  }
}

TEST(EplSettings, OptionWords) {
  EplSettings s;
  ParseEplParams("TLP-3642 2\" vp300 n49 nv nll bw E0,0,3,0,3 V1,2,0,1,1 + fm", s);
  EXPECT_EQ(s.headWidth, 1);
  EXPECT_EQ(s.pitch, 300);
  EXPECT_TRUE(s.customPitch);
  EXPECT_EQ(s.country, 49);
  EXPECT_FALSE(s.optimize);
  EXPECT_TRUE(s.noLabelLength);
  EXPECT_TRUE(s.monochrome);
  EXPECT_EQ(s.levelCommand, "E0,0,3,0,3");
  EXPECT_EQ(s.optionsCommand, "V1,2,0,1,1");
  EXPECT_EQ(s.printerClass, 1);
  EXPECT_TRUE(s.flashGraphics);
  // the print area in dots at the model's resolution: 104 x 276 mm at 11.8 dots/mm
  EXPECT_EQ(s.maxWidth, 1227);
  EXPECT_EQ(s.maxLength, 3257);
  ParseEplParams("TLP-3642 4\" vp254", s);
  EXPECT_EQ(s.headWidth, 2);
  EXPECT_FALSE(s.customPitch);
}

TEST(EplNames, LongNamesGetOneShortNameEach) {
  EplNameTable names;
  EXPECT_EQ(names.ShortName("LOGO"), "LOGO");
  EXPECT_EQ(names.ShortName("12345678"), "12345678");
  const std::string first = names.ShortName("CompanyLogo");
  EXPECT_EQ(first, "Compa001");
  EXPECT_EQ(names.ShortName("COMPANYLOGO"), first);  // without case
  // far past 200 long names of the same stem, no two share a short name
  std::set<std::string> made{first};
  for (int i = 0; i < 400; ++i) {
    const std::string shortName = names.ShortName("CompanyPicture" + std::to_string(i));
    EXPECT_LE(shortName.size(), 8u);
    EXPECT_TRUE(made.insert(shortName).second) << shortName;
  }
  EXPECT_EQ(names.ShortName("CompanyPicture7"), names.ShortName("companypicture7"));
}

TEST(EplClock, PlaceholdersBecomeClockFields) {
  struct Case {
    const char* text;
    const char* formatsBefore;  // date format already in the label
    std::string converted;      // with the marks shown as TD and TT
    bool clockText, conflict;
    const char* date;
    const char* time;
  } cases[] = {
      {"Best before <<dDD.MM.YY>>", "", "Best before |TD", true, false, "dd.mn.y2", ""},
      {"Best before <<dDD+30.MM.YY>>", "", "Best before |TD", false, false, "dd.mn.y2", ""},
      {"<<dYY/MM/DD>>", "dd.mn.y2", "<<dYY/MM/DD>>", false, true, "dd.mn.y2", ""},
      {"<<x>>abc", "", "abc", false, false, "", ""},
      {"At <<dhh:mm>> on <<dDD.MM.YY>>", "", "At |TT on |TD", true, false, "dd.mn.y2", "h:m"},
      {"<<dDD.MM.YY hh:mm>>", "", "|TD |TT", true, false, "dd.mn.y2", "h:m"},
      {"<<dDD.MM x DD>>", "", "<<dDD.MM x DD>>", false, true, "", ""},  // two date runs in one placeholder
      {"<<dDD.MM DD>>", "", "|TD", true, false, "dd.mn dd", ""},  // a blank before a date item stays in the run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EplClockFormats formats{c.formatsBefore, ""};
    const EplClockResult r = ConvertEplDatePlaceholders(text, formats);
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == kEplClockMark) {
        shown += text[++i] == kEplDateCode ? "|TD" : "|TT";
      } else {
        shown += text[i];
      }
    EXPECT_EQ(shown, c.converted);
    EXPECT_EQ(r.clockText, c.clockText);
    EXPECT_EQ(r.conflict, c.conflict);
    EXPECT_EQ(formats.date, c.date);
    EXPECT_EQ(formats.time, c.time);
  }
}

TEST(EplText, DataFields) {
  struct Case {
    std::string text;
    std::optional<std::string> field;
  } cases[] = {
      {"Price", "\"Price\""},
      {"\"quoted\"", "\"\\\"quoted\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"Best before " + std::string(1, kEplClockMark) + kEplDateCode, "\"Best before \"TD"},
      {std::string(1, kEplClockMark) + kEplTimeCode + " h", "TT\" h\""},
      {"", ""},
      {"two\r\nlines", std::nullopt},
      {"bell\x07", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EplDataField(c.text), c.field);
  }
}

// Python's codecs are the reference for the bytes of each code page.
std::string PythonEncoding(const std::string& utf8, const char* codec) {
  testsupport::ChildProcess python({"python3", "-c",
                                    "import sys; t = sys.stdin.readline().rstrip('\\n'); "
                                    "print(t.encode('" + std::string(codec) + "', 'replace').hex())"});
  python.WriteLine(utf8);
  python.CloseInput();
  const std::optional<std::string> hex = python.ReadLine();
  python.Wait();
  std::string bytes;
  for (std::size_t i = 0; hex && i + 1 < hex->size(); i += 2) bytes += char(std::stoi(hex->substr(i, 2), nullptr, 16));
  return bytes;
}

TEST(EplText, CodePagesMatchPython) {
  const std::string ansi = "Gr\xF6\xDF" "e \xD8re";  // "Größe Øre" in Windows-1252
  const char* codecs[] = {"cp437", "cp850", "cp852", "cp860", "cp863", "cp865"};
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE(codecs[index]);
    const std::string expected = PythonEncoding("Größe Øre", codecs[index]);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(EplToPrinterBytes(ansi, index), expected);
  }
}

TEST(EplText, UnprintableCharactersBecomeBlanks) {
  // font 5 prints upper case only; "ß" (225 in 850) prints in fonts 1-4 for every country
  EXPECT_EQ(EplPrintableText("Gr\xF6\xDF" "e", 1, 1, 1), "Gr\xF6\xDF" "e");
  EXPECT_EQ(EplPrintableText("Gr\xF6\xDF" "e", 5, 1, 1), "G  \xDF ");
  // "Ø" (157 in 850): country 1 prints it in fonts 1-4, another country does not
  EXPECT_EQ(EplPrintableText("\xD8", 1, 1, 1), "\xD8");
  EXPECT_EQ(EplPrintableText("\xD8", 1, 47, 1), " ");
}

}  // namespace eplsettingstest

namespace eplsettingstest {

// A field made of two variables is an expression over them, and is no variable of its own.
TEST(EplForms, CompositeFieldsReferTheirSources) {
  EplForms forms;
  auto collect = [&](const char* name, const char* data, const char* sources, const char* pattern) {
    forms.MarkVariable(sources);
    forms.SetPattern(pattern);
    const EplField f = forms.TakeField();
    forms.Collect(f, true, name, data, data);
    return f;
  };
  forms.StartPass();
  collect("LOT", "123", "", "");
  collect("SER", "45", "", "");
  collect("BOTH", "L:123 S:45", "LOT+SER", "L:*** S:**");
  ASSERT_EQ(forms.variableTable.size(), 3u);
  const std::vector<std::string> lines = forms.Definitions();
  EXPECT_EQ(lines, std::vector<std::string>({"V00,29,N,\"LOT\"", "V01,29,N,\"SER\""}));
  // the second pass refers to what the first collected
  forms.StartPass();
  forms.MarkVariable("");
  EXPECT_EQ(forms.Reference(forms.TakeField(), "123"), "V00");
  forms.MarkVariable("");
  EXPECT_EQ(forms.Reference(forms.TakeField(), "45"), "V01");
  forms.MarkVariable("LOT+SER");
  forms.SetPattern("L:*** S:**");
  const EplField both = forms.TakeField();
  EXPECT_EQ(forms.Reference(both, "L:123 S:45"), "\"L:\"V00\" S:\"V01");
  // a name the table does not hold leaves the field its own data
  forms.MarkVariable("LOT+NONE");
  EXPECT_EQ(forms.Reference(forms.TakeField(), "L:123 S:45"), std::nullopt);
  EXPECT_EQ(forms.DataLines(), std::vector<std::string>({"123", "45"}));
}

}  // namespace eplsettingstest
