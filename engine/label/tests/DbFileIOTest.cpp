// The SQLite label file against real files, checked with the sqlcipher and sqlite3 tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/core/sql/tests/SqlTestSupport.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/content/LabelVariable.h"
#include "engine/label/files/PropText.h"
#include "platform/memory/GlobalMem.h"

using sqltest::W;

namespace {

constexpr char kKey[] = "Qx7tRw2nBv";

const char kFormat[] =
    "LABELFILE\r\n{\r\n  LABELFORMAT\r\n  {\r\n    PRINTERNAME=\"LZebra 203\"\r\n    WIDTH=1000\r\n"
    "    HEIGHT=500\r\n  }\r\n";

// One field block with all fifteen common lines, as the field base writes them.
std::string FieldBlock(const std::string& type, int number, const std::string& name, const std::string& extra) {
  return "  FIELD(" + type + ")\r\n  {\r\n    FIELDNUMBER=" + std::to_string(number) +
         "\r\n    ORGAUTOID=0\r\n    NAME=\"" + name +
         "\"\r\n    XPOS=10\r\n    YPOS=20\r\n    WIDTH=300\r\n    HEIGHT=40\r\n    ROTATION=90\r\n"
         "    LOCKED=0\r\n    DISABLEPRINTING=0\r\n    PREPRINTED=1\r\n    SKIPDISPLAY=0\r\n    ONBACKSIDE=0\r\n"
         "    DRIVERID=\"d1\"\r\n    COMMENT=\"it's\"\r\n" +
         extra + "  }\r\n";
}

std::string Cipher(const std::filesystem::path& db, const std::string& sql, const std::string& key = kKey) {
  std::string out = sqltest::Sqlcipher(db, key, sql);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

class DbFileIOTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine_.bound()); }
  std::unique_ptr<CDbFileIO> Make(const char16_t* key = u"Qx7tRw2nBv", int withoutKey = 0) {
    return std::make_unique<CDbFileIO>(nullptr, engine_.get(), u"1.01", u"0.1", key, withoutKey);
  }
  // A new file, open, holding kFormat and the fields as version 0.
  std::unique_ptr<CDbFileIO> Saved(const std::filesystem::path& path, const std::string& fields) {
    auto io = Make();
    EXPECT_EQ(io->CreateEmptyLabelFile(W(path).c_str()), 1);
    EXPECT_EQ(io->OpenLabelFile(W(path).c_str(), 0, 0), 1);
    EXPECT_EQ(io->SaveLabel(0, kFormat, fields.c_str(), 0), 1);
    return io;
  }
  std::string Image(CDbFileIO& io, int version, int hex = 1) {
    std::string text;
    EXPECT_TRUE(io.GetTextLabelImage(version, hex, text));
    return text;
  }
  sqltest::BoundEngine engine_;
  testsupport::TempFolder dir_;
};

TEST_F(DbFileIOTest, NewFileHasTheTablesOfTheFormatAndOpensOnlyWithTheKey) {
  auto path = dir_ / "new.lbld";
  auto io = Make();
  ASSERT_EQ(io->CreateEmptyLabelFile(W(path).c_str()), 1);
  EXPECT_EQ(
      Cipher(path, "SELECT name FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence' ORDER BY name;"),
      "BINARYDATA\nDESCRIPTION\nFIELDS\nFIELDSEXTRA\nLABEL\nVARIABLES\nVARIOUS\nVERSIONS");
  // The tool's own column list: "cid|name|type|notnull|default|pk" per column.
  std::string columns = Cipher(path, "PRAGMA table_info(FIELDS);");
  EXPECT_EQ(std::count(columns.begin(), columns.end(), '\n') + 1, 18);
  std::string names;
  for (std::size_t at = 0; at < columns.size();) {
    std::size_t end = columns.find('\n', at);
    if (end == std::string::npos) end = columns.size();
    std::string line = columns.substr(at, end - at);
    std::size_t a = line.find('|') + 1;
    names += (names.empty() ? "" : ",") + line.substr(a, line.find('|', a) - a);
    at = end + 1;
  }
  EXPECT_EQ(names,
            "AUTOID,TYPE,LABELVERSION,FIELDNUMBER,ORGAUTOID,NAME,XPOS,YPOS,WIDTH,HEIGHT,ROTATION,LOCKED,"
            "DISABLEPRINTING,PREPRINTED,SKIPDISPLAY,ONBACKSIDE,DRIVERID,COMMENT");
  EXPECT_NE(columns.find("|XPOS|INTEGER|1|0|0"), std::string::npos);
  EXPECT_NE(columns.find("|COMMENT|TEXT|1|''|0"), std::string::npos);
  EXPECT_EQ(Cipher(path, "SELECT SETTING||'='||VALUE FROM DESCRIPTION ORDER BY SETTING;"),
            "FILEVERSION=1.01\nPROGRAMVERSION=0.1");
  EXPECT_EQ(Cipher(path, "SELECT LABELVERSION||'|'||RELEASETIME||'|' FROM VERSIONS;"), "0||");
  EXPECT_EQ(Cipher(path, "PRAGMA integrity_check;"), "ok");
  // Without the key neither tool reads it.
  int status = 0;
  sqltest::Sqlite3(path, "SELECT COUNT(*) FROM sqlite_master;", &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(Cipher(path, "SELECT COUNT(*) FROM sqlite_master;", "wrong"), "9");
  // Only the file itself is left in the folder: the temporary name is gone.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);

  // The external-program table comes with its first write.
  ASSERT_EQ(io->OpenLabelFile(W(path).c_str(), 0, 0), 1);
  ExtProgFieldList ext;
  ext.push_back(std::make_unique<CExtProgSimulatedDbField>(CExtProgSimulatedDbField{u"A", u"1"}));
  ext.push_back(std::make_unique<CExtProgSimulatedDbField>(CExtProgSimulatedDbField{u"B'", u"2"}));
  EXPECT_EQ(io->WriteExtProgFields(ext), 1);
  EXPECT_EQ(Cipher(path, "SELECT NAME||'='||VALUE FROM EXTPROGFIELDS;"), "A=1\nB'=2");
  ExtProgFieldList back;
  EXPECT_EQ(io->ReadExtProgFields(back), 1);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1]->name, u"B'");
  io->CloseLabelFile();

  // Another object with another key cannot open it.
  auto other = Make(u"NotTheKey1");
  EXPECT_EQ(other->OpenLabelFile(W(path).c_str(), 0, 0), 0);
  EXPECT_FALSE(other->IsOpen());
}

TEST_F(DbFileIOTest, CreatingNeverReplacesAnExistingFile) {
  auto path = dir_.Write("taken.lbld", "not a database");
  auto io = Make();
  EXPECT_EQ(io->CreateEmptyLabelFile(W(path).c_str()), 0);
  EXPECT_EQ(testsupport::ReadAll(path), "not a database");
  // An unusable file is reported and left alone, whatever the reason.
  EXPECT_EQ(io->CheckIfLabelFileExists(W(path).c_str()), 0);
  EXPECT_EQ(testsupport::ReadAll(path), "not a database");
  auto keyed = dir_ / "keyed.lbld";
  ASSERT_EQ(io->CreateEmptyLabelFile(W(keyed).c_str()), 1);
  EXPECT_EQ(io->CheckIfLabelFileExists(W(keyed).c_str()), 1);
  EXPECT_EQ(Make(u"OtherKey99")->CheckIfLabelFileExists(W(keyed).c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(keyed));
  // A folder that cannot be written leaves nothing behind.
  EXPECT_EQ(io->CreateEmptyLabelFile(W(dir_ / "missing" / "x.lbld").c_str()), 0);
}

TEST_F(DbFileIOTest, PropertyTextRoundTripsByteForByteWithBlobAndLongName) {
  auto path = dir_ / "three.lbld";
  const std::string bits = "0001feff10";
  // The bitmap's bytes travel to the writer as a block reference.
  const unsigned char raw[] = {0x00, 0x01, 0xfe, 0xff, 0x10};
  plat::HGLOBAL block = plat::GlobalFromBytes(raw, sizeof raw);
  std::string fields =
      FieldBlock("TEXT", 0, "ABCDEFGHIJKLMNOPQRST", "    CONTENT=\"a\\tb\"\r\n    TEXTFONTID=0\r\n") +
      FieldBlock("GRAPHIC", 1, "Pic",
                 "    BMWIDTH=8\r\n    BITS=" + proptext::MakeBlockReference("Bitmap", 5, block) + "\r\n") +
      FieldBlock("LINE", 2, "L", "    LINETHICKNESS=3\r\n");
  auto io = Saved(path, fields);
  EXPECT_FALSE(plat::GlobalIsLive(block));  // the writer took and freed it
  std::string hexFields = fields;
  std::size_t at = hexFields.find("BITS=") + 5;
  hexFields.replace(at, hexFields.find("\r\n", at) - at, bits);
  EXPECT_EQ(Image(*io, 0, 1), std::string(kFormat) + hexFields + "}\r\n");

  // In block form the bytes come back in a new block for the receiver.
  std::string blockForm = Image(*io, 0, 0);
  std::size_t b = blockForm.find("BITS=") + 5;
  std::string ref = blockForm.substr(b, blockForm.find("\r\n", b) - b);
  std::string kind;
  std::uint32_t count = 0;
  plat::HGLOBAL back = proptext::TakeBlockReference(ref, proptext::TextSource::kSameProcess, &kind, &count);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(kind, "Bitmap");
  ASSERT_EQ(count, 5u);
  EXPECT_EQ(std::memcmp(plat::GlobalLock(back), raw, 5), 0);
  plat::GlobalUnlock(back);
  plat::GlobalFree(back);
  io->CloseLabelFile();

  // What the independent tool sees.
  EXPECT_EQ(Cipher(path, "SELECT NAME||'|'||ROTATION||'|'||typeof(XPOS)||'|'||COMMENT FROM FIELDS ORDER BY AUTOID;"),
            "\"ABCDEFGHIJKLMNOPQRST\"|90|integer|\"it's\"\n\"Pic\"|90|integer|\"it's\"\n\"L\"|90|integer|\"it's\"");
  EXPECT_EQ(Cipher(path, "SELECT FIELDVALUE FROM FIELDSEXTRA WHERE FIELDPROPERTY='BITS';"), "<Bitmap,5>");
  EXPECT_EQ(Cipher(path, "SELECT DATAINFO||'|'||DATASIZE||'|'||lower(hex(DATA)) FROM BINARYDATA;"), "Bitmap|5|" + bits);
  EXPECT_EQ(Cipher(path, "PRAGMA integrity_check;"), "ok");
}

TEST_F(DbFileIOTest, VersionsOnRealFiles) {
  auto path = dir_ / "versions.lbld";
  auto io = Saved(path, FieldBlock("TEXT", 0, "F", ""));
  ASSERT_EQ(io->CreateNewLabelVersionInfo(), 1);
  ASSERT_EQ(io->SaveLabel(1, kFormat, nullptr, 1), 1);
  ASSERT_EQ(io->CreateNewLabelVersionInfo(), 1);
  ASSERT_EQ(io->SaveLabel(2, kFormat, FieldBlock("LINE", 0, "G", "").c_str(), 1), 1);
  EXPECT_EQ(io->GetNoFileVersions(), 3);
  EXPECT_EQ(io->GetHighestReleaseVersion(), -1);

  ASSERT_EQ(io->DeleteLabelVersion(0), 1);
  std::vector<std::u16string> list;
  ASSERT_EQ(io->GetLabelVersions(list, 0), 1);
  EXPECT_EQ(list[0].substr(0, 2), u"1\t");  // logical 0 is physical 1
  ASSERT_EQ(io->CreateNewLabelVersionInfo(), 1);
  list.clear();
  ASSERT_EQ(io->GetLabelVersions(list, -1), 3);
  EXPECT_EQ(list[2].substr(0, 2), u"3\t");
  EXPECT_EQ(Cipher(path, "SELECT COUNT(*) FROM FIELDS WHERE LABELVERSION=0;"), "0");
  EXPECT_EQ(Cipher(path, "SELECT COUNT(*) FROM LABEL WHERE LABELVERSION=0;"), "0");

  // Releases: the newest version only, whatever was loaded.
  EXPECT_EQ(io->MakeNewRelease(u"first"), 1);  // physical 3, logical 2
  ASSERT_EQ(io->CreateNewLabelVersionInfo(), 1);
  EXPECT_EQ(io->GetHighestReleaseVersion(), 2);
  list.clear();
  io->GetLabelVersions(list, 2);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NE(list[0].find(u"\tfirst"), std::u16string::npos);
  plat::HGLOBAL one = io->FromGUI_GetLabelVersions(2);
  ASSERT_NE(one, nullptr);
  std::u16string oneText = static_cast<const char16_t*>(plat::GlobalLock(one));
  plat::GlobalUnlock(one);
  plat::GlobalFree(one);
  EXPECT_EQ(oneText, list[0]);
  EXPECT_EQ(oneText.find(u'|'), std::u16string::npos);

  // Logical numbers beyond the list have no physical version.
  EXPECT_EQ(io->DeleteLabelVersion(9), 0);
  EXPECT_EQ(io->SaveLabel(9, kFormat, nullptr, 0), 0);
  std::string text;
  EXPECT_FALSE(io->GetTextLabelImage(-1, 1, text));
  EXPECT_EQ(io->IsOkLabelFile(1), 1);
  EXPECT_EQ(io->IsOkLabelFile(3), 0);  // created but never saved
}

// Saving over a version replaces its rows and only its rows: those of other versions and
// extra rows of no field stay; a file of that version alone keeps nothing of the old rows.
TEST_F(DbFileIOTest, SavingOverAVersionLeavesEveryOtherRow) {
  auto path = dir_ / "over.lbld";
  auto io = Saved(path, FieldBlock("TEXT", 0, "A", "    CONTENT=\"a\"\r\n"));
  ASSERT_EQ(io->SaveLabel(0, kFormat, FieldBlock("TEXT", 0, "B", "    CONTENT=\"b\"\r\n").c_str(), 0), 1);
  const std::string counts =
      "SELECT (SELECT COUNT(*) FROM FIELDS)||'|'||(SELECT COUNT(*) FROM FIELDSEXTRA)||'|'||"
      "(SELECT group_concat(FIELDVALUE) FROM FIELDSEXTRA);";
  io->CloseLabelFile();
  EXPECT_EQ(Cipher(path, counts), "1|1|\"b\"");

  Cipher(path, "INSERT INTO FIELDSEXTRA VALUES (999, 'CONTENT', 'orphan');");
  ASSERT_EQ(io->OpenLabelFile(W(path).c_str(), 0, 0), 1);
  ASSERT_EQ(io->CreateNewLabelVersionInfo(), 1);
  ASSERT_EQ(io->SaveLabel(1, kFormat, FieldBlock("TEXT", 0, "C", "    CONTENT=\"c\"\r\n").c_str(), 1), 1);
  ASSERT_EQ(io->SaveLabel(1, kFormat, FieldBlock("TEXT", 0, "D", "    CONTENT=\"d\"\r\n").c_str(), 0), 1);
  ASSERT_EQ(io->SaveLabel(0, kFormat, FieldBlock("TEXT", 0, "E", "    CONTENT=\"e\"\r\n").c_str(), 0), 1);
  EXPECT_NE(Image(*io, 1).find("NAME=\"D\""), std::string::npos);
  EXPECT_NE(Image(*io, 0).find("NAME=\"E\""), std::string::npos);
  io->CloseLabelFile();
  EXPECT_EQ(Cipher(path, counts), "2|3|orphan,\"d\",\"e\"");
  EXPECT_EQ(Cipher(path, "PRAGMA integrity_check;"), "ok");
}

TEST_F(DbFileIOTest, AFailureInTheMiddleOfADeleteLeavesTheVersion) {
  auto path = dir_ / "delete.lbld";
  auto io = Saved(path, FieldBlock("TEXT", 0, "F", "    CONTENT=\"x\"\r\n"));
  io->CloseLabelFile();
  // The label rows go first; the field rows then refuse to go (a trigger that came in while
  // the file was open: the statement that would run it fails).
  ASSERT_EQ(io->OpenLabelFile(W(path).c_str(), 0, 0), 1);
  Cipher(path, "CREATE TRIGGER stop BEFORE DELETE ON FIELDS BEGIN SELECT RAISE(ABORT, 'injected'); END;");
  EXPECT_EQ(io->DeleteLabelVersion(0), 0);
  io->CloseLabelFile();
  EXPECT_EQ(Cipher(path,
                   "SELECT (SELECT COUNT(*) FROM LABEL)||'|'||(SELECT COUNT(*) FROM FIELDSEXTRA)||'|'||"
                   "(SELECT COUNT(*) FROM VERSIONS);"),
            "3|1|1");
}

// A view or a trigger can make a reader or a writer work without end: no label file has
// one, so a file that does is refused with the reason, and one that gains a trigger while
// it is open runs none of it: the statement fails and the file keeps what it held.
TEST_F(DbFileIOTest, ViewsAndTriggersAreRefusedAndNoTriggerRuns) {
  const struct {
    const char* name;
    const char* statements;
    const char16_t* reason;
  } kCases[] = {
      {"view", "CREATE VIEW SEEN AS SELECT * FROM FIELDS;", u"it holds views, which no label file has"},
      {"trigger", "CREATE TRIGGER seen AFTER INSERT ON FIELDS BEGIN DELETE FROM LABEL; END;",
       u"it holds triggers, which no label file has"},
      {"both", "CREATE VIEW SEEN AS SELECT 1; CREATE TRIGGER seen AFTER DELETE ON LABEL BEGIN SELECT 1; END;",
       u"it holds views, which no label file has"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto path = dir_ / (std::string(c.name) + ".lbld");
    Saved(path, FieldBlock("TEXT", 0, "F", ""))->CloseLabelFile();
    Cipher(path, c.statements);
    auto io = Make();
    EXPECT_EQ(io->OpenLabelFile(W(path).c_str(), 0, 0), 0);
    EXPECT_FALSE(io->IsOpen());
    EXPECT_EQ(io->Refusal(), c.reason);
    EXPECT_EQ(io->GetNoLabelVersionsCheckOK(W(path).c_str(), 1), 0);
    EXPECT_EQ(io->CheckIfLabelFileExists(W(path).c_str()), 0);
  }
  // An endless trigger that came in while the file was open: every row written makes rows
  // without end. The write fails at once.
  const auto path = dir_ / "endless.lbld";
  auto io = Saved(path, FieldBlock("TEXT", 0, "F", ""));
  EXPECT_TRUE(io->Refusal().empty());
  const std::string before = Image(*io, 0);
  Cipher(path,
         "CREATE TABLE GROWS (N INTEGER); CREATE TRIGGER grow AFTER INSERT ON FIELDS BEGIN INSERT INTO GROWS "
         "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT n FROM c; END;");
  EXPECT_EQ(io->SaveLabel(0, kFormat, FieldBlock("TEXT", 0, "G", "").c_str(), 0), 0);
  EXPECT_EQ(io->WriteExtraData(u"NOTE", u"kept"), 1) << "a table without a trigger is still written";
  EXPECT_EQ(Image(*io, 0), before);
  io->CloseLabelFile();
  EXPECT_EQ(Cipher(path, "SELECT COUNT(*) FROM GROWS;"), "0");
}

TEST_F(DbFileIOTest, AFailedSaveKeepsThePreviousContent) {
  auto path = dir_ / "save.lbld";
  auto io = Saved(path, FieldBlock("TEXT", 0, "F", ""));
  std::string before = Image(*io, 0);
  // A second field block without its "{" fails the whole save.
  std::string bad = FieldBlock("LINE", 0, "G", "") + "  FIELD(TEXT)\r\n";
  EXPECT_EQ(io->SaveLabel(0, kFormat, bad.c_str(), 0), 0);
  EXPECT_EQ(Image(*io, 0), before);
  // A block reference that names no live block fails its field, and with it the save.
  std::string forged = FieldBlock("GRAPHIC", 0, "P", "    BITS=<Bitmap,4,deadbeef>\r\n");
  EXPECT_EQ(io->SaveLabel(0, kFormat, forged.c_str(), 0), 0);
  EXPECT_EQ(Image(*io, 0), before);
  // A BITS value that is no reference is plain text.
  std::string plain = FieldBlock("GRAPHIC", 0, "P", "    BITS=00ff\r\n");
  EXPECT_EQ(io->SaveLabel(0, kFormat, plain.c_str(), 0), 1);
  EXPECT_NE(Image(*io, 0).find("    BITS=00ff\r\n"), std::string::npos);
}

TEST_F(DbFileIOTest, ValuesOfAnyLengthAndAnyCharactersAreStoredAsValues) {
  auto path = dir_ / "values.lbld";
  std::string longValue(5000, 'v');
  std::string format = std::string(kFormat);
  format.insert(format.find("  }"),
                "    LABELNAME=\"" + std::string(400, 'n') + "\"\r\n    DESCR='); DROP TABLE LABEL; --\r\n");
  // Text in an integer column stays text and changes no statement.
  std::string fields = FieldBlock("TEXT", 0, "F", "    CONTENT=\"" + longValue + "\"\r\n    NOTE=a'b\"c\r\n");
  fields.replace(fields.find("XPOS=10"), 7, "XPOS=1); DROP TABLE FIELDS; --");
  auto io = Make();
  ASSERT_EQ(io->CreateEmptyLabelFile(W(path).c_str()), 1);
  ASSERT_EQ(io->OpenLabelFile(W(path).c_str(), 0, 0), 1);
  ASSERT_EQ(io->SaveLabel(0, format.c_str(), fields.c_str(), 0), 1);
  std::string image = Image(*io, 0);
  EXPECT_NE(image.find("    LABELNAME=\"" + std::string(400, 'n') + "\"\r\n"), std::string::npos);
  EXPECT_NE(image.find("    DESCR='); DROP TABLE LABEL; --\r\n"), std::string::npos);
  EXPECT_NE(image.find("    XPOS=1); DROP TABLE FIELDS; --\r\n"), std::string::npos);
  EXPECT_NE(image.find("    CONTENT=\"" + longValue + "\"\r\n"), std::string::npos);
  EXPECT_NE(image.find("    NOTE=a'b\"c\r\n"), std::string::npos);
  io->CloseLabelFile();
  EXPECT_EQ(Cipher(path, "PRAGMA integrity_check;"), "ok");
}

// Numbers in integer columns are stored as the tool stores the same texts given to the
// same columns: whole numbers as integers, anything else as the column's affinity makes
// it. Enough fields for full batches of rows and the single rows after them.
TEST_F(DbFileIOTest, NumbersAreStoredAsTheToolStoresTheirTexts) {
  const std::string values[] = {"12",
                                "-3",
                                "0",
                                "-0",
                                "007",
                                "1.5",
                                "abc",
                                " 4",
                                "4 ",
                                "+5",
                                "1e3",
                                "",
                                "-",
                                "999999999999999999",
                                "9999999999999999999",
                                "-999999999999999999",
                                "0x10"};
  constexpr int kFields = 250;
  std::string fields, literals;
  for (int i = 0; i < kFields; ++i) {
    const std::string& v = values[i % std::size(values)];
    fields += "  FIELD(TEXT)\r\n  {\r\n    FIELDNUMBER=" + std::to_string(i) + "\r\n    XPOS=" + v +
              "\r\n    CONTENT=" + v + "\r\n  }\r\n";
    literals += std::string(literals.empty() ? "" : ", ") + "('" + v + "', '" + v + "')";
  }
  auto path = dir_ / "numbers.lbld";
  auto io = Saved(path, fields);
  io->CloseLabelFile();
  const std::string stored =
      Cipher(path,
             "SELECT typeof(F.XPOS) || ':' || quote(F.XPOS) || ' ' || typeof(E.FIELDAUTOID) || ' ' || "
             "typeof(E.FIELDVALUE) || ':' || quote(E.FIELDVALUE) FROM FIELDS F JOIN FIELDSEXTRA E ON "
             "E.FIELDAUTOID = F.AUTOID WHERE E.FIELDPROPERTY = 'CONTENT' ORDER BY F.AUTOID;");
  auto reference = dir_ / "reference.db";
  const std::string expected = sqltest::Sqlite3(
      reference, "CREATE TABLE T (XPOS INTEGER NOT NULL DEFAULT 0, V TEXT NOT NULL DEFAULT ''); INSERT INTO T VALUES " +
                     literals +
                     "; SELECT typeof(XPOS) || ':' || quote(XPOS) || ' integer ' || typeof(V) || ':' || quote(V) "
                     "FROM T ORDER BY rowid;");
  EXPECT_EQ(std::count(stored.begin(), stored.end(), '\n'), kFields - 1);
  EXPECT_EQ(stored + "\n", expected);
}

TEST_F(DbFileIOTest, ManyFieldsWithDifferentLinesKeepTheirOrderAndRowsAcrossSaves) {
  auto path = dir_ / "many.lbld";
  // More fields than one statement takes, some without COMMENT or DRIVERID line, and a
  // byte that is no UTF-8 (read back as U+FFFD, as the wide form gives it).
  std::string fields, expected;
  for (int i = 0; i < 450; ++i) {
    std::string block = FieldBlock("TEXT", i, "F" + std::to_string(i),
                                   "    CONTENT=\"c" + std::to_string(i) + (i == 3 ? "\xff" : "") + "\"\r\n");
    std::string back = block;
    // Without the line, the column is read back empty.
    auto drop = [&](const std::string& key) {
      std::size_t at = block.find("    " + key + "=");
      block.erase(at, block.find("\r\n", at) + 2 - at);
      at = back.find("    " + key + "=");
      back.replace(at, back.find("\r\n", at) + 2 - at, "    " + key + "=\r\n");
    };
    if (i % 7 == 0) drop("COMMENT");
    if (i % 11 == 0) drop("DRIVERID");
    if (i == 3) back.replace(back.find('\xff'), 1, "\xef\xbf\xbd");
    fields += block;
    expected += back;
  }
  auto io = Saved(path, fields);
  EXPECT_EQ(Image(*io, 0), std::string(kFormat) + expected + "}\r\n");
  // Saved again over the version: new rows, ids after the old ones.
  ASSERT_EQ(io->SaveLabel(0, kFormat, fields.c_str(), 0), 1);
  EXPECT_EQ(Image(*io, 0), std::string(kFormat) + expected + "}\r\n");
  io->CloseLabelFile();
  EXPECT_EQ(Cipher(path, "SELECT COUNT(*)||'|'||MIN(AUTOID)||'|'||MAX(AUTOID) FROM FIELDS;"), "450|451|900");
  EXPECT_EQ(Cipher(path,
                   "SELECT COUNT(*) FROM FIELDSEXTRA e JOIN FIELDS f ON e.FIELDAUTOID = f.AUTOID "
                   "WHERE e.FIELDVALUE LIKE '\"c' || f.FIELDNUMBER || '%';"),
            "450");
  EXPECT_EQ(Cipher(path, "SELECT COUNT(*) FROM FIELDS WHERE COMMENT = '' AND FIELDNUMBER % 7 = 0;"), "65");
  EXPECT_EQ(Cipher(path, "PRAGMA integrity_check;"), "ok");
}

TEST_F(DbFileIOTest, UnusableFormatsAndFieldNumbers) {
  struct Case {
    const char* rows;
    int ok;
  } cases[] = {
      {"    PRINTERNAME=\"P\"\r\n    WIDTH=100\r\n    HEIGHT=50\r\n", 1},
      {"    PRINTERNAME=\"P\"\r\n    WIDTH= -100\r\n    HEIGHT=50 \r\n", 1},
      {"    WIDTH=100\r\n    HEIGHT=50\r\n", 0},
      {"    PRINTERNAME=\r\n    WIDTH=100\r\n    HEIGHT=50\r\n", 0},
      {"    PRINTERNAME=\"P\"\r\n    WIDTH=0\r\n    HEIGHT=50\r\n", 0},
      {"    PRINTERNAME=\"P\"\r\n    WIDTH=10x\r\n    HEIGHT=50\r\n", 0},
  };
  auto path = dir_ / "formats.lbld";
  auto io = Make();
  ASSERT_EQ(io->CreateEmptyLabelFile(W(path).c_str()), 1);
  ASSERT_EQ(io->OpenLabelFile(W(path).c_str(), 0, 0), 1);
  for (const Case& c : cases) {
    std::string format = std::string("LABELFORMAT\r\n{\r\n") + c.rows + "}\r\n";
    ASSERT_EQ(io->SaveLabel(0, format.c_str(), nullptr, 0), 1) << c.rows;
    EXPECT_EQ(io->IsOkLabelFile(0), c.ok) << c.rows;
    std::string text;
    EXPECT_EQ(io->GetTextLabelImage(0, 1, text), c.ok == 1) << c.rows;
  }
  // Without "LABELFORMAT" and "{" nothing is saved.
  EXPECT_EQ(io->SaveLabel(0, "LABELFORMAT\r\n PRINTERNAME=x\r\n", nullptr, 0), 0);

  ASSERT_EQ(io->SaveLabel(0, kFormat, (FieldBlock("TEXT", 0, "A", "") + FieldBlock("TEXT", 1, "B", "")).c_str(), 0), 1);
  int id = io->SetFieldOrgAutoId(0, 1);
  EXPECT_GT(id, 0);
  EXPECT_EQ(io->SetFieldOrgAutoId(0, 7), 0);
  EXPECT_NE(Image(*io, 0).find("ORGAUTOID=" + std::to_string(id) + "\r\n    NAME=\"B\""), std::string::npos);
}

// Many fields' first save ids in one pass: each number's first row that is no driver
// data, as one field at a time finds it; numbers without a row get none.
TEST_F(DbFileIOTest, FirstSaveIdsOfManyFieldsAtOnce) {
  auto path = dir_ / "ids.lbld";
  std::string fields = FieldBlock("EXTRADATA", 2, "X", "");
  for (int n : {0, 1, 2, 2, 3}) fields += FieldBlock("TEXT", n, "F" + std::to_string(n), "");
  auto io = Saved(path, fields);
  const std::vector<int> ids = io->SetFieldOrgAutoIds(0, {3, 9, 2, 0});
  // AUTOIDs in block order: EXTRADATA 1, then 2 (0), 3 (1), 4 and 5 (2), 6 (3)
  EXPECT_EQ(ids, (std::vector<int>{6, 0, 4, 2}));
  EXPECT_EQ(io->SetFieldOrgAutoIds(0, {}), std::vector<int>{});
  EXPECT_EQ(io->SetFieldOrgAutoIds(5, {0}), std::vector<int>{0}) << "no such version";
  io->CloseLabelFile();
  EXPECT_EQ(Cipher(path, "SELECT group_concat(AUTOID || ':' || ORGAUTOID, ' ') FROM FIELDS;"),
            "1:0 2:2 3:0 4:4 5:0 6:6");
}

// First save ids given by the save itself leave the same rows as a save followed by the
// separate pass, whatever the version held and however the text spells its numbers: ids
// the table used before (rows deleted since), duplicate numbers, driver data, numbers
// that are no plain digits, numbers without a block, a new version beside an older one.
TEST_F(DbFileIOTest, FirstSaveIdsInTheSaveMatchTheSeparatePass) {
  auto block = [](const std::string& type, const std::string& number, const std::string& name) {
    std::string text = FieldBlock(type, 0, name, "    CONTENT=\"" + name + "\"\r\n");
    return text.replace(text.find("FIELDNUMBER=0"), 13, "FIELDNUMBER=" + number);
  };
  std::string mixed = block("EXTRADATA", "2", "X");
  for (const char* n : {"0", "1", "2", "2", "03", " 4", "5"}) mixed += block("TEXT", n, std::string("F") + n);
  // numbers in plain digits only: the save knows the ids from the rows it wrote
  std::string plain = block("EXTRADATA", "2", "X");
  for (const char* n : {"0", "1", "2", "2", "4", "1", "5"}) plain += block("TEXT", n, std::string("P") + n);
  struct Case {
    const char* what;
    std::string before;  // the version's content before (empty: a fresh file)
    std::string fields;
    std::vector<int> numbers;
    bool newVersion;
  } cases[] = {
      {"fresh file", "", mixed, {0, 1, 2, 3, 4, 5, 9}, false},
      {"overwritten, ids used before", mixed + mixed, mixed, {5, 2, 0}, false},
      {"a new version", mixed, mixed, {1, 2, 4}, true},
      {"no numbers", "", mixed, {}, false},
      {"fresh file, plain numbers", "", plain, {5, 2, 1, 0, 3, 4}, false},
      {"a new version, plain numbers", plain, plain, {4, 1, 9}, true},
      // the version's rows deleted leave the largest id below the sequence
      {"overwritten, plain numbers", plain + plain, plain, {5, 2, 0}, false},
  };
  const std::string dump =
      "SELECT group_concat(LABELVERSION || ':' || AUTOID || ':' || TYPE || ':' || FIELDNUMBER || ':' || ORGAUTOID, ' "
      "') "
      "FROM (SELECT * FROM FIELDS ORDER BY AUTOID);";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto inSave = dir_ / ("in" + std::to_string(n) + ".lbld");
    const auto apart = dir_ / ("apart" + std::to_string(n++) + ".lbld");
    const int version = c.newVersion ? 1 : 0;
    std::vector<int> given, separate;
    for (const auto& path : {inSave, apart}) {
      auto io = c.before.empty() ? Make() : Saved(path, c.before);
      if (c.before.empty()) {
        ASSERT_EQ(io->CreateEmptyLabelFile(W(path).c_str()), 1);
        ASSERT_EQ(io->OpenLabelFile(W(path).c_str(), 0, 0), 1);
      }
      CDbFileIO::FirstSaveIds ids{c.numbers, {}};
      CDbFileIO::FirstSaveIds* withIds = path == inSave ? &ids : nullptr;
      // SaveLabel answers 1, a new version its number: 1 either way
      EXPECT_EQ(c.newVersion ? io->SaveLabelAsNewVersion(kFormat, c.fields.c_str(), -1, withIds)
                             : io->SaveLabel(0, kFormat, c.fields.c_str(), c.before.empty(), withIds),
                1);
      if (withIds)
        given = ids.ids;
      else
        separate = io->SetFieldOrgAutoIds(version, c.numbers);
      io->CloseLabelFile();
    }
    EXPECT_EQ(given, separate);
    EXPECT_EQ(Cipher(inSave, dump), Cipher(apart, dump));
    EXPECT_EQ(Cipher(inSave, "SELECT group_concat(FIELDAUTOID || FIELDPROPERTY || FIELDVALUE) FROM FIELDSEXTRA;"),
              Cipher(apart, "SELECT group_concat(FIELDAUTOID || FIELDPROPERTY || FIELDVALUE) FROM FIELDSEXTRA;"));
    if (!c.numbers.empty()) {
      EXPECT_NE(std::count(separate.begin(), separate.end(), 0), static_cast<long>(separate.size()));
    }
  }
}

// A field body's lines end at CR, LF or both (the last one at the block's close), start at
// their first non-blank character and split at their first "="; lines without one carry nothing.
TEST_F(DbFileIOTest, FieldBodyLinesEndAtEitherLineEnd) {
  auto path = dir_ / "lines.lbld";
  const std::string fields =
      "  FIELD(TEXT)\r\n  {\r\n    FIELDNUMBER=4\n\tA=1\rB=2\r\n\r\n\n   C==x y \r\nNOEQUALS\n  D=\r  E=last}\r\n";
  auto io = Saved(path, fields);
  io->CloseLabelFile();
  EXPECT_EQ(Cipher(path, "SELECT FIELDNUMBER FROM FIELDS;"), "4");
  EXPECT_EQ(Cipher(path,
                   "SELECT group_concat(FIELDPROPERTY || '[' || FIELDVALUE || ']', ' ') FROM "
                   "(SELECT * FROM FIELDSEXTRA ORDER BY rowid);"),
            "A[1] B[2] C[=x y ] D[] E[last]");
}

// The body is read several bytes a step: names, values and runs of blanks of every length
// up to past one step, and a block whose last line ends right at the close, split as ever.
TEST_F(DbFileIOTest, FieldBodyLinesOfEveryLengthSplitWhereTheyDid) {
  const char* const blanks[] = {"", " ", "\t", "\r\n", "  \t \r\n\r\n  ", "\n\n\n\n\n\n\n\n\n"};
  std::string fields, expected;
  int number = 0;
  for (int nameLength = 1; nameLength <= 18; ++nameLength)
    for (int valueLength = 0; valueLength <= 18; valueLength += 3) {
      const std::string name = "N" + std::string(static_cast<std::size_t>(nameLength - 1), 'k');
      const std::string value = std::string(static_cast<std::size_t>(valueLength), 'v');
      const std::string lead = blanks[(nameLength + valueLength) % std::size(blanks)];
      const std::string end = valueLength % 2 ? "\r" : "\n";
      std::string body = "FIELDNUMBER=" + std::to_string(number++) + "\r\n" + lead + name + "=" + value + end +
                         "NOEQUALS" + end + lead + "Z==" + value + " ";
      fields += "  FIELD(TEXT)\r\n  {" + body + "}\r\n";
      expected += name + "[" + value + "] Z[=" + value + " ] ";
    }
  auto path = dir_ / "steps.lbld";
  auto io = Saved(path, fields);
  io->CloseLabelFile();
  expected.pop_back();
  EXPECT_EQ(Cipher(path,
                   "SELECT group_concat(FIELDPROPERTY || '[' || FIELDVALUE || ']', ' ') FROM "
                   "(SELECT * FROM FIELDSEXTRA ORDER BY rowid);"),
            expected);
  EXPECT_EQ(Cipher(path, "SELECT COUNT(*) FROM FIELDS;"), std::to_string(number));
}

TEST_F(DbFileIOTest, ExtraTexts) {
  auto path = dir_ / "extra.lbld";
  auto io = Saved(path, "");
  EXPECT_EQ(io->WriteExtraData(u"PRINTERCONFIG", u"{\"a\":1}"), 1);
  EXPECT_EQ(io->WriteExtraData(u"PRINTERCONFIG", u"{\"a\":'2'}"), 1);
  char16_t buffer[20];
  EXPECT_EQ(io->ReadExtraData(u"PRINTERCONFIG", buffer, 20), 1);
  EXPECT_EQ(std::u16string(buffer), u"{\"a\":'2'}");
  EXPECT_EQ(io->ReadExtraData(u"PRINTERCONFIG", buffer, 9), 0);  // no room for the terminator
  EXPECT_EQ(io->ReadExtraData(u"OTHER", buffer, 20), 0);
  io->CloseLabelFile();
  EXPECT_EQ(io->WriteExtraData(u"X", u"1"), 0);  // closed
}

// A 1.00 file written by the sqlite3 tool, as an older program left it.
static void MakeVersion100File(const std::filesystem::path& path, bool withComment) {
  std::string sql =
      "CREATE TABLE DESCRIPTION (SETTING TEXT NOT NULL DEFAULT '', VALUE TEXT NOT NULL DEFAULT '', PRIMARY KEY "
      "(SETTING));"
      "INSERT INTO DESCRIPTION VALUES ('FILEVERSION','1.00'),('PROGRAMVERSION','old');"
      "CREATE TABLE VERSIONS (LABELVERSION INTEGER NOT NULL DEFAULT 0, DATETIME TEXT NOT NULL DEFAULT '', WHO TEXT "
      "NOT NULL DEFAULT '', RELEASETIME TEXT NOT NULL DEFAULT '', REMARKS TEXT NOT NULL DEFAULT '', PRIMARY KEY "
      "(LABELVERSION));"
      "INSERT INTO VERSIONS (LABELVERSION) VALUES (0);"
      "CREATE TABLE BINARYDATA (FIELDID INTEGER PRIMARY KEY, DATAINFO TEXT NOT NULL DEFAULT '', DATASIZE INTEGER NOT "
      "NULL DEFAULT 0, DATA BLOB NOT NULL DEFAULT '');"
      "CREATE TABLE LABEL (LABELPROPERTY TEXT NOT NULL DEFAULT '', LABELVALUE TEXT NOT NULL DEFAULT '', LABELVERSION "
      "INTEGER NOT NULL DEFAULT 0);"
      "INSERT INTO LABEL VALUES ('PRINTERNAME','\"P\"',0),('WIDTH','100',0),('HEIGHT','50',0);"
      "CREATE TABLE FIELDS (AUTOID INTEGER PRIMARY KEY AUTOINCREMENT, TYPE TEXT NOT NULL DEFAULT '', LABELVERSION "
      "INTEGER NOT NULL DEFAULT 0, FIELDNUMBER INTEGER NOT NULL DEFAULT 0, ORGAUTOID INTEGER NOT NULL DEFAULT 0, "
      "NAME TEXT NOT NULL DEFAULT '', XPOS INTEGER NOT NULL DEFAULT 0, YPOS INTEGER NOT NULL DEFAULT 0, WIDTH "
      "INTEGER NOT NULL DEFAULT 0, HEIGHT INTEGER NOT NULL DEFAULT 0, ROTATION INTEGER NOT NULL DEFAULT 0, LOCKED "
      "INTEGER NOT NULL DEFAULT 0, DISABLEPRINTING INTEGER NOT NULL DEFAULT 0, PREPRINTED INTEGER NOT NULL DEFAULT "
      "0, SKIPDISPLAY INTEGER NOT NULL DEFAULT 0, ONBACKSIDE INTEGER NOT NULL DEFAULT 0" +
      std::string(withComment ? ", COMMENT TEXT NOT NULL DEFAULT ''" : "") +
      ");"
      "INSERT INTO FIELDS (TYPE, NAME) VALUES ('TEXT', '\"F\"');"
      "CREATE TABLE FIELDSEXTRA (FIELDAUTOID INTEGER NOT NULL DEFAULT 0, FIELDPROPERTY TEXT NOT NULL DEFAULT '', "
      "FIELDVALUE TEXT NOT NULL DEFAULT '');"
      "CREATE TABLE VARIABLES (NAME TEXT NOT NULL DEFAULT '', TYPE TEXT NOT NULL DEFAULT '', SETTINGS TEXT NOT NULL "
      "DEFAULT '', PRIMARY KEY (NAME));"
      "CREATE TABLE VARIOUS (PROPERTY TEXT NOT NULL DEFAULT '', VALUE TEXT NOT NULL DEFAULT '', PRIMARY KEY "
      "(PROPERTY));";
  int status = 0;
  sqltest::Sqlite3(path, sql, &status);
  ASSERT_EQ(status, 0);
}

TEST_F(DbFileIOTest, AVersion100FileIsUpgradedWhenOpenedForUse) {
  auto path = dir_ / "old.lbld";
  MakeVersion100File(path, false);
  auto io = Make();
  // Counting only changes nothing.
  EXPECT_EQ(io->GetNoLabelVersionsCheckOK(W(path).c_str(), 0), 1);
  EXPECT_FALSE(io->IsOpen());
  EXPECT_EQ(sqltest::Sqlite3(path, "SELECT COUNT(*) FROM pragma_table_info('FIELDS');"), "16\n");
  // Opened for use it gains the two columns and reads 1.01; it opened with the empty key.
  EXPECT_EQ(io->GetNoLabelVersionsCheckOK(W(path).c_str(), 1), 1);
  EXPECT_TRUE(io->IsOpen());
  EXPECT_EQ(io->OpenedWithoutKey(), 1);
  EXPECT_NE(Image(*io, 0).find("    DRIVERID=\r\n    COMMENT=\r\n"), std::string::npos);
  io->CloseLabelFile();
  EXPECT_EQ(sqltest::Sqlite3(path, "SELECT VALUE FROM DESCRIPTION WHERE SETTING='FILEVERSION';"), "1.01\n");
  EXPECT_EQ(sqltest::Sqlite3(path, "SELECT COUNT(*) FROM pragma_table_info('FIELDS');"), "18\n");
  EXPECT_EQ(sqltest::Sqlite3(path, "PRAGMA integrity_check;"), "ok\n");

  // A newer file is used as it is; one older than 1.00 is not used.
  sqltest::Sqlite3(path, "UPDATE DESCRIPTION SET VALUE='1.05' WHERE SETTING='FILEVERSION';");
  EXPECT_EQ(io->CheckIfLabelFileExists(W(path).c_str()), 1);
  sqltest::Sqlite3(path, "UPDATE DESCRIPTION SET VALUE='0.90' WHERE SETTING='FILEVERSION';");
  EXPECT_EQ(io->GetNoLabelVersionsCheckOK(W(path).c_str(), 1), 0);
  EXPECT_FALSE(io->IsOpen());
}

TEST_F(DbFileIOTest, AFailureInTheMiddleOfAnUpgradeLeavesTheFileAsItWas) {
  auto path = dir_ / "half.lbld";
  // DRIVERID can be added, COMMENT then cannot: the first addition must not stay.
  MakeVersion100File(path, true);
  auto io = Make();
  EXPECT_EQ(io->GetNoLabelVersionsCheckOK(W(path).c_str(), 1), 0);
  EXPECT_EQ(io->CheckIfLabelFileExists(W(path).c_str()), 0);
  EXPECT_EQ(sqltest::Sqlite3(path, "SELECT COUNT(*) FROM pragma_table_info('FIELDS') WHERE name='DRIVERID';"), "0\n");
  EXPECT_EQ(sqltest::Sqlite3(path, "SELECT VALUE FROM DESCRIPTION WHERE SETTING='FILEVERSION';"), "1.00\n");
}

TEST_F(DbFileIOTest, StoredBlobsAreReadOnlyWithinTheirOwnSize) {
  auto path = dir_ / "blob.lbld";
  const unsigned char raw[] = {1, 2, 3, 4};
  plat::HGLOBAL block = plat::GlobalFromBytes(raw, sizeof raw);
  auto io = Saved(
      path, FieldBlock("GRAPHIC", 0, "P", "    BITS=" + proptext::MakeBlockReference("Bitmap", 4, block) + "\r\n"));
  io->CloseLabelFile();
  // A stated size far beyond the stored bytes, and a reference that does not match.
  const char* damage[] = {
      "UPDATE BINARYDATA SET DATASIZE=2000000000;",
      "UPDATE FIELDSEXTRA SET FIELDVALUE='<Bitmap,99999999999>' WHERE FIELDPROPERTY='BITS';",
      "UPDATE FIELDSEXTRA SET FIELDVALUE='<Bitmap>' WHERE FIELDPROPERTY='BITS';",
      "DELETE FROM BINARYDATA;",
  };
  for (const char* sql : damage) {
    auto copy = dir_ / "damaged.lbld";
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    Cipher(copy, sql);
    ASSERT_EQ(io->OpenLabelFile(W(copy).c_str(), 1, 0), 1);
    std::string text = Image(*io, 0);
    EXPECT_EQ(text.find("BITS="), std::string::npos) << sql;
    EXPECT_NE(text.find("NAME=\"P\""), std::string::npos) << sql;
    io->CloseLabelFile();
  }
}

TEST(DbFileIOBinaryInfo, DecodesKindAndLength) {
  struct Case {
    const char* text;
    int ok;
    const char* kind;
    long long length;
  } cases[] = {
      {"<Bitmap,12>", 1, "Bitmap", 12},
      {"<Bitmap,12,00ab>", 1, "Bitmap", 12},
      {"<EXTRADATA,0>", 1, "EXTRADATA", 0},
      {"<Bitmap,x>", 0, "", 0},
      {"<Bitmap>", 0, "", 0},
      {"Bitmap,12", 0, "", 0},
      {"<Bitmap,-3>", 0, "", 0},
      {"<,5", 1, "", 5},
  };
  for (const Case& c : cases) {
    std::string kind;
    long long length = -1;
    EXPECT_EQ(CDbFileIO::DecodeBinaryInfo(c.text, &kind, 200, &length), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(kind, c.kind) << c.text;
      EXPECT_EQ(length, c.length) << c.text;
    }
  }
  std::string kind;
  long long length = 0;
  EXPECT_EQ(CDbFileIO::DecodeBinaryInfo("<Bitmap,1>", &kind, 4, &length), 1);
  EXPECT_EQ(kind, "Bit");
}

TEST_F(DbFileIOTest, LabelVariablesGoToTheLabelFileByTheirGlobalFlag) {
  auto path = dir_ / "vars.lbld";
  auto io = Saved(path, "");
  std::vector<CLabelVariable*> list;
  list.push_back(new CLabelVariable(u"Lot", new CLabelVariable_FixedText(u"L'1")));
  auto* global = new CLabelVariable_FixedText(u"G1");
  global->SetGlobal(1);
  list.push_back(new CLabelVariable(u"Shared", global));
  EXPECT_EQ(io->SaveVariables(list, 0), 1);
  io->CloseLabelFile();
  EXPECT_EQ(Cipher(path, "SELECT NAME||'|'||TYPE FROM VARIABLES;"), "Lot|FIXEDTEXT");
  ASSERT_EQ(io->OpenLabelFile(W(path).c_str(), 1, 0), 1);
  std::vector<CLabelVariable*> back;
  EXPECT_EQ(io->ReadVariablesFromLabelFile(back, 1), 1);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(std::u16string(back[0]->GetName()), u"Lot");
  EXPECT_EQ(back[0]->GetCommonVariable()->Value(), u"L'1");
  for (auto* v : list) delete v;
  for (auto* v : back) delete v;
  io->CloseLabelFile();
  EXPECT_EQ(io->SaveVariables(list, 0), 0);  // closed
}

}  // namespace
