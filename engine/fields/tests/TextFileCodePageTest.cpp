// The older label file keeps a text field's content in the code page of its font: the
// printer's (sub-code 227) for printer fonts, the character set's for TrueType, unless the
// label has an encoding of its own. The bytes are checked against iconv.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/util/FixedText.h"
#include "engine/fields/TextFile.h"
#include "engine/fields/tests/TextFieldTestBase.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LabelFileIO.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

using fixedtext::Store;
using fixedtext::View;
using texttest::TextLabel;

namespace {

// The text is printf's argument and not its format, so a percent sign passes unchanged and no
// newline is added. The status is that of iconv, the last command in the pipe, so text the page
// can't hold fails here with the page's name.
std::string IconvTo(const std::u16string& text, const std::string& page) {
  int status = -1;
  const std::string out = testsupport::RunCommand("printf %s " + testsupport::ShellQuote(plat::Utf16ToUtf8(text)) +
                                                      " | iconv -f UTF-8 -t " + testsupport::ShellQuote(page),
                                                  &status);
  EXPECT_EQ(status, 0) << page;
  return out;
}

// A fontId of 0 makes the row a TrueType text in ttName. A labelEncoding of 0 leaves the choice of
// page to the font.
struct PageRow {
  const char* what;
  int fontId;
  const char16_t* ttName;
  std::uint8_t labelEncoding;
  std::uint16_t labelCodePage;
  std::u16string content;
  const char* iconvPage;
};

}  // namespace

TEST(TextFileCodePages, OlderFileContentInItsFontsCodePage) {
  // The 60 letters of the second row take one byte each in CP1250, more than the 49 bytes read
  // from the entry below, so they need the long data. The UTF-8 row mixes Polish and Greek
  // letters, which neither CP1250 nor CP1253 could hold together.
  const PageRow rows[] = {
      {"printer font in the printer's code page", 3, u"", 0, 0, u"Łódź 12", "CP1250"},
      {"long printer-font content through the long data", 3, u"", 0, 0, std::u16string(12 * 5, u'ż'), "CP1250"},
      {"TrueType with a Cyrillic character set", 0, u"::CCArial", 0, 0, u"Москва 5", "CP1251"},
      {"the label's own UTF-8", 3, u"", 0x03, 0, u"Łódź Αθήνα", "UTF-8"},
      {"the label's own code page", 0, u"Liberation Sans", 0x01, 1253, u"Αθήνα 7", "CP1253"},
  };
  for (const PageRow& r : rows) {
    SCOPED_TRACE(r.what);
    TextLabel fx;
    // The driver gives this answer in every row, so a row with another page also shows that the
    // printer's page isn't used where it doesn't apply.
    fx.driver.answers[subcode::CodePage] = 1250;
    fx.label->Data().file.encoding = r.labelEncoding;
    fx.label->Data().file.codePage = r.labelCodePage;
    CFldText field(fx.label.get());
    field.SetFieldName(u"Lot");
    field.Text().fontId = std::uint16_t(r.fontId);
    Store(field.Text().ttFontName, r.ttName);
    Store(field.Text().content, r.content);
    Store(field.Text().format, u"^^");
    // The field's own part starts 12 bytes into the entry, behind the head that WriteEntryHead
    // fills.
    std::uint8_t entry[fieldfile::kEntryBytes] = {};
    field.CopyUFieldIntoFileFormat(nullptr, entry + 12, 0);
    fieldfile::WriteEntryHead(entry, kFieldText, 0, 0);
    CLabelFileBuffer file;
    long at = 0;
    std::uint8_t table[fieldfile::kEntryBytes] = {};
    ASSERT_EQ(field.SaveInFile_LongData_DbName_OtherFieldNames(&file, table, 0, &at), 1);

    const std::string expected = IconvTo(r.content, r.iconvPage);
    const std::uint8_t* part = entry + 12;
    // The magic number in the part's long header tells which of the two places holds the content.
    const bool inLongData = plat::Le32(part + textfile::kTextLongHeader) == textfile::kLongDataMagic;
    if (inLongData) {
      EXPECT_NE(file.Bytes().find(expected), std::string::npos) << "the long data holds the converted content";
    } else {
      const char* inlined = reinterpret_cast<const char*>(part + textfile::kContent);
      // The length is bounded because the content need not end in a zero within its room.
      EXPECT_EQ(std::string(inlined, strnlen(inlined, 49)), expected);
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(part + textfile::kFormat), 2), "^^");

    // The way back uses a new field in the same label, so the same encoding settings and driver
    // answer apply. The record only points into the file's bytes, so `file` has to outlive the
    // reading.
    CFldText back(fx.label.get());
    tagFIELD_FILE record{};
    std::memcpy(record.entry, entry, sizeof entry);
    const std::string& bytes = file.Bytes();
    record.data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    record.dataLength = std::uint32_t(bytes.size());
    back.InitializeUFieldFromFileFormat(&record, 0, long(bytes.size()), 0);
    EXPECT_EQ(std::u16string(View(back.Text().content)), r.content);
    EXPECT_EQ(std::u16string(View(back.Text().format)), u"^^");
    if (!r.fontId) {
      EXPECT_EQ(std::u16string(View(back.Text().ttFontName)), r.ttName);
    }
  }
}
