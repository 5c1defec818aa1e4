// The RFID field: the binary and SQLite label files, the clipboard, the property text with
// its passwords kept out of the text, the encoding record the recording fake driver gets
// (and the pre-pass of a print job), the EPC merge through the merge module's entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Stores.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldRfid.h"
#include "engine/label/tests/FaceAgreement.h"
#include "engine/label/files/PropText.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/label/tests/LabelTestBase.h"
#include "engine/printing/job/PrintLabel.h"
#include "platform/ByteOrder.h"
#include "platform/gdi/Gdi.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/RecordingActionLog.h"
#include "testsupport/host/RecordingHost.h"

namespace {

std::string RfTextOf(plat::HGLOBAL block) {
  std::string out;
  if (!block) return out;
  out = static_cast<const char*>(plat::GlobalLock(block));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  return out;
}

struct RfLabel : labeltest::LabelFixture {
  RfLabel() { RegisterRfidFieldType(); }
  CFldRfID* Add(const char16_t* name) {
    auto* f = new CFldRfID(label.get());
    f->SetFieldName(name);
    f->Record().box = RECT{20, 30, 220, 130};
    label->AddFieldEx(f, 0, 0);
    return f;
  }
};

void Fill(CFldRfID& f) {
  RfidMembers& m = f.Rf();
  m.dataFormat = 1;
  m.transponderType = '0';
  m.firstBlock = 3;
  m.writeProtect = 1;
  m.antennaCentre = 250;
  m.chipCentre = 40;
  m.readWriteRetries = 4;
  m.labelRetries = 2;
  m.power = 18;
  m.accessPassword = 12345678;
  m.writePassword = 0xFFFFFFFF;
  m.showCodingPos = 1;
  m.epcVariableFields = 5;
  std::u16string_view v = u"VOID LABEL 0123";  // 15 characters: cut to 10 in the binary record
  std::copy(v.begin(), v.end(), m.voidText);
  m.tagAdjust = -7;
  f.SetContent(u"0A1B2C3D");
}

// A label bound to the recording fake driver that keeps the records of 194 and 214.
struct RfPrinter : labeltest::BoundLabel {
  explicit RfPrinter(CWorkspace* ws = nullptr, CAppIf* app = nullptr) : labeltest::BoundLabel(ws, nullptr, app) {
    RegisterRfidFieldType();
    Install("RFD.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"RFD", nullptr), 1);
    label->Record().width = 800;
    label->Record().height = 600;
    sink().OnCall([this](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code != PRNIO_GetPrinterName) return std::nullopt;
      if (call.subCode == subcode::RfidEncode) {
        Take(FromPrnWord<const PRNIO_RFIDENCODE>(args[0]));
        return answer194;
      }
      if (call.subCode == subcode::RfidPrePass) {
        const auto* words = FromPrnWord<const PrnWord>(args[0]);
        prePass.push_back({words[1], words[2]});
        Take(FromPrnWord<const PRNIO_RFIDENCODE>(words[0]));
      }
      return std::nullopt;
    });
  }
  void Take(const PRNIO_RFIDENCODE* r) {
    records.emplace_back(reinterpret_cast<const unsigned char*>(r), reinterpret_cast<const unsigned char*>(r) + 153);
    texts.emplace_back(FromPrnWord<const char>(r->data));
  }
  PrnWord answer194 = 1;
  std::vector<std::vector<unsigned char>> records;
  std::vector<std::string> texts;
  std::vector<std::pair<PrnWord, PrnWord>> prePass;
};

}  // namespace

TEST(RfidField, DefaultsAndAnswers) {
  RfLabel fx;
  CFldRfID f(fx.label.get());
  EXPECT_EQ(f.GetFieldTypeID(), 17);
  EXPECT_EQ(f.GetFieldListBitmapID(), 17);
  EXPECT_EQ(f.Rf().driverByte, 1);
  EXPECT_EQ(f.Rf().firstBlock, 1);
  EXPECT_EQ(f.GetFieldDataType(), ' ');
  EXPECT_EQ(f.Record().box.right, 150);  // a quarter of the height
  EXPECT_EQ(f.IsFieldPrintable(), 0);
  char16_t text[kFieldNameChars] = {};
  f.GetFieldTypeDisplayName(text);
  EXPECT_EQ(std::u16string(text), u"RfID");
  f.AddAutomaticFieldName(text);
  EXPECT_EQ(std::u16string(text), u"RfID_Fld001");
  struct Case {
    char type;
    int number, picture, dbNumber;
  } cases[] = {{' ', 0, 0, 255}, {'"', 0, 1, 255}, {'#', 1, 2, 1}, {'#', 3, 3, 3}, {'$', 2, 3, 255}};
  for (const Case& c : cases) {
    f.Rf().dataType = c.type;
    f.Rf().databaseNumber = std::uint8_t(c.number);
    EXPECT_EQ(f.GetFieldListBitmapNoForDataType(), c.picture) << c.type << c.number;
    EXPECT_EQ(f.GetDatabaseNumber(), c.dbNumber) << c.type << c.number;
  }
  plat::HGLOBAL made = f.AddDataToField('!', 3, u"", u"DATA");
  EXPECT_EQ(f.GetFieldDataType(), ' ');
  EXPECT_EQ(f.Rf().databaseNumber, 1);
  plat::GlobalFree(made);
}

TEST(RfidFile, BinaryLabelFileKeepsTheRecord) {
  testsupport::TempFolder dir;
  const std::filesystem::path file = dir / "tag.lblu";
  const std::u16string longName = u"A_database_column_name_longer_than_the_slot";
  {
    RfLabel fx;
    auto* f = fx.Add(u"Tag");
    Fill(*f);
    f->Rf().dataType = '#';
    f->Rf().databaseNumber = 1;
    f->SetDatabaseFieldName(longName.c_str());
    f->Record().prePrinted = 1;
    f->Record().locked = 1;
    // 15 characters of void text: more than the record's slot, so the save is refused
    EXPECT_EQ(fx.label->FileIO().SaveLabelToFile(plat::WideFromPath(file).c_str(), 1), labelfile::kBeyondBinaryForm);
    EXPECT_FALSE(std::filesystem::exists(file));
    std::fill(std::begin(f->Rf().voidText), std::end(f->Rf().voidText), u'\0');
    const std::u16string_view fits = u"VOID LABEL";
    std::copy(fits.begin(), fits.end(), f->Rf().voidText);
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(plat::WideFromPath(file).c_str(), 1), 0);
  }
  RfLabel back;
  int unicode = -1;
  ASSERT_EQ(back.label->FileIO().OpenLabel(plat::WideFromPath(file).c_str(), unicode, nullptr, 1), 1);
  auto* f = dynamic_cast<CFldRfID*>(back.label->GetFieldAt(0));
  ASSERT_NE(f, nullptr);
  const RfidMembers& m = f->Rf();
  EXPECT_EQ(std::u16string(f->FieldName()), u"Tag");
  EXPECT_EQ(f->Content(), u"0A1B2C3D");
  EXPECT_EQ(std::u16string(m.sourceName), longName);
  EXPECT_EQ(m.dataType, '#');
  EXPECT_EQ(m.databaseNumber, 1);
  EXPECT_EQ(m.dataFormat, 1);
  EXPECT_EQ(m.transponderType, '0');
  EXPECT_EQ(m.firstBlock, 3);
  EXPECT_EQ(m.writeProtect, 1);
  EXPECT_EQ(m.antennaCentre, 250);
  EXPECT_EQ(m.chipCentre, 40);
  EXPECT_EQ(m.readWriteRetries, 4);
  EXPECT_EQ(m.labelRetries, 2);
  EXPECT_EQ(m.power, 18);
  EXPECT_EQ(m.accessPassword, 12345678u);
  EXPECT_EQ(m.writePassword, 0xFFFFFFFFu);
  EXPECT_EQ(m.showCodingPos, 1);
  EXPECT_EQ(m.epcVariableFields, 5);
  EXPECT_EQ(std::u16string(m.voidText), u"VOID LABEL") << "the record's slot holds it whole";
  EXPECT_EQ(m.tagAdjust, -7) << "kept in bytes the older record left zero";
  EXPECT_EQ(f->Record().prePrinted, 1);
  EXPECT_EQ(f->Record().locked, 1);
}

TEST(RfidText, PropertyTextKeepsTheSettingsAndThePasswords) {
  RfLabel fx;
  auto* f = fx.Add(u"Tag");
  Fill(*f);
  f->Rf().dataType = '#';
  f->Rf().databaseNumber = 2;
  f->SetDatabaseFieldName(u"Epc");
  const std::string block = RfTextOf(f->GetFieldDescriptionToText(nullptr));
  // the label carries its tag passwords to the machine that prints it
  EXPECT_NE(block.find("ACCESSPASSWORD=12345678\r\n"), std::string::npos) << block;
  EXPECT_NE(block.find("WRITEPASSWORD=-1\r\n"), std::string::npos) << block;
  EXPECT_NE(block.find("VOIDTEXT=\"VOID LABEL 0123\""), std::string::npos) << "all 15 characters";
  EXPECT_NE(block.find("TAGADJUST=-7"), std::string::npos);
  EXPECT_NE(block.find("DATASOURCE=DATABASE"), std::string::npos);
  EXPECT_NE(block.find("DBTYPE=INTERNAL"), std::string::npos);
  CFldRfID back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(block.c_str() + block.find('{') + 1), 1);
  EXPECT_EQ(back.Rf().accessPassword, 12345678u);
  EXPECT_EQ(back.Rf().writePassword, 0xFFFFFFFFu);
  EXPECT_EQ(back.GetFieldDataType(), '$');
  EXPECT_EQ(back.Rf().databaseNumber, 2);
  EXPECT_EQ(std::u16string(back.Rf().sourceName), u"Epc");
  EXPECT_EQ(back.Rf().tagAdjust, -7);
  EXPECT_EQ(std::u16string(back.Rf().voidText), u"VOID LABEL 0123");
  EXPECT_EQ(back.Content(), u"0A1B2C3D");
  EXPECT_EQ(back.Rf().antennaCentre, 250);
  // database types 0 and 1 read as '#'
  for (const char* kind : {"NONE", "EXTERNAL"}) {
    CFldRfID db(fx.label.get());
    db.SetFieldDescriptionFromText((std::string("DATASOURCE=DATABASE\r\nDBFIELDNAME=\"X\"\r\nDBTYPE=") + kind + "\r\n}\r\n").c_str());
    EXPECT_EQ(db.GetFieldDataType(), '#') << kind;
  }
  // passwords from outside text: signed and unsigned numbers; anything else changes nothing
  struct Case {
    const char* value;
    std::uint32_t expected;
  } cases[] = {{"42", 42},           {"-1", 0xFFFFFFFF},  {"4294967295", 0xFFFFFFFF}, {"4294967296", 7},
               {"12ab", 7},          {"", 7},             {"SECRET:0123456789abcdef", 7},
               {"\"-2147483648\"", 0x80000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CFldRfID g(fx.label.get());
    g.Rf().accessPassword = 7;
    g.SetFieldDescriptionFromText((std::string("ACCESSPASSWORD=") + c.value + "\r\n}\r\n").c_str());
    EXPECT_EQ(g.Rf().accessPassword, c.expected);
  }
  // zero stays a plain 0; writing twice gives the same text
  CFldRfID zero(fx.label.get());
  const std::string none = RfTextOf(zero.GetFieldDescriptionToText(nullptr));
  EXPECT_NE(none.find("ACCESSPASSWORD=0\r\n"), std::string::npos) << none;
  EXPECT_EQ(RfTextOf(f->GetFieldDescriptionToText(nullptr)), block);
}

// A label's text leaving the program gets the mask for each password but 0, and only for
// the password keys.
// The settings by id through the field's property face: a field read from the text answers
// as the one written; the passwords and the content are not properties of the face.
TEST(RfidFace, SettingsByIdAreTheTextsLines) {
  RfLabel fx;
  auto* f = fx.Add(u"Tag");
  Fill(*f);
  const std::pair<int, int> set[] = {
      {rfid::kRfidPropAntenna, 250}, {rfid::kRfidPropChip, 77}, {rfid::kTagAdjust, -7}, {rfid::kRfidPropShowCoding, 3}};
  for (const auto& [id, value] : set) {
    proptext::PropValue v;
    v.number = value;
    EXPECT_EQ(f->SetProperty(id, v), 1) << id;
  }
  EXPECT_EQ(f->Rf().antennaCentre, 250);
  EXPECT_EQ(f->Rf().tagAdjust, -7);
  EXPECT_EQ(f->Rf().showCodingPos, 1);
  const std::uint32_t access = f->Rf().accessPassword;
  for (int id : {int(rfid::kAccessPassword), int(rfid::kWritePassword), int(rfid::kRfidPropContent)}) {
    proptext::PropValue v;
    v.wide = u"5";
    EXPECT_EQ(f->SetProperty(id, v), 0) << id;
    EXPECT_EQ(f->GetProperty(id, v), 0) << id;
  }
  EXPECT_EQ(f->Rf().accessPassword, access);
  const std::string block = RfTextOf(f->GetFieldDescriptionToText(nullptr));
  CFldRfID back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(block.c_str() + block.find('{') + 1), 1);
  facetest::ExpectSameProperties(back, *f, rfid::kRfidPropFormat, rfid::kRfidPropContent);
}

TEST(RfidText, ExportedTextsMaskEveryPasswordButZero) {
  struct Case {
    const char* in;
    const char* out;  // null: unchanged
    int masked;
  } cases[] = {
      {"    ACCESSPASSWORD=12345678\r\n    WRITEPASSWORD=-1\r\n",
       "    ACCESSPASSWORD=********\r\n    WRITEPASSWORD=********\r\n", 2},
      {"ACCESSPASSWORD=0\r\nWRITEPASSWORD=\"-2147483648\"\r\n", "ACCESSPASSWORD=0\r\nWRITEPASSWORD=********\r\n", 1},
      {"  accesspassword = 42\n}\n", "  accesspassword =********\n}\n", 1},
      {"ACCESSPASSWORD=5", "ACCESSPASSWORD=********", 1},
      {"ACCESSPASSWORD=********\r\n", nullptr, 0},
      {"NAME=\"ACCESSPASSWORD=5\"\r\n", nullptr, 0},
      {"XACCESSPASSWORD=5\r\nACCESSPASSWORDX=5\r\n", nullptr, 0},
      {"ACCESSPASSWORD=\r\n", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string text = c.in;
    EXPECT_EQ(rfid::MaskPasswords(text), c.masked);
    EXPECT_EQ(text, c.out ? c.out : c.in);
  }
  RfLabel fx;
  auto* f = fx.Add(u"Tag");
  Fill(*f);
  std::string block = RfTextOf(f->GetFieldDescriptionToText(nullptr));
  EXPECT_EQ(rfid::MaskPasswords(block), 2);
  EXPECT_EQ(block.find("12345678"), std::string::npos) << block;
  EXPECT_NE(block.find("VOIDTEXT=\"VOID LABEL 0123\""), std::string::npos) << block;
}

TEST(RfidText, SqliteLabelFileKeepsTheField) {
  labeltest::SetupFolder setup({{0, u"DrvZpl"}});
  setup.ws.sqliteLabelFiles = 1;
  ASSERT_TRUE(setup.opened);
  const std::filesystem::path file = setup.tmp / "tag.lbld";
  {
    labeltest::BoundLabel bound(&setup.ws, &setup.setup);
    testsupport::RegisterTestFieldTypes();
    RegisterRfidFieldType();
    CLabel& label = *bound.label;
    label.Record().width = 800;
    label.Record().height = 600;
    std::char_traits<char16_t>::copy(label.Record().printerName, u"DrvZpl", 7);
    label.Record().printerNumber = 0;
    auto* f = new CFldRfID(&label);
    f->SetFieldName(u"Tag");
    Fill(*f);
    label.AddFieldEx(f, 0, 0);
    ASSERT_EQ(label.SQLite_MainSaveLabelFile(plat::WideFromPath(file).c_str()), 1);
  }
  // the file is encrypted: its bytes do not show the passwords
  const std::string bytes = plat::ReadFileBytes(file).value_or("");
  EXPECT_EQ(bytes.find("12345678"), std::string::npos);
  labeltest::BoundLabel bound(&setup.ws, &setup.setup);
  ASSERT_EQ(bound.label->SQLite_MainOpenLabelFile(plat::WideFromPath(file).c_str()), 1);
  auto* f = dynamic_cast<CFldRfID*>(bound.label->FindFieldFromName(u"Tag"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Content(), u"0A1B2C3D");
  EXPECT_EQ(f->Rf().accessPassword, 12345678u);
  EXPECT_EQ(f->Rf().tagAdjust, -7);
  EXPECT_EQ(f->Rf().power, 18);
}

TEST(RfidClip, PastedAndCopied) {
  RfLabel fx;
  auto* f = fx.Add(u"Tag");
  Fill(*f);
  f->Rf().dataType = '#';
  plat::HGLOBAL object = f->MakeClipFieldObject(0);
  ASSERT_NE(object, nullptr);
  const auto* bytes = static_cast<const std::uint8_t*>(plat::GlobalLock(object));
  EXPECT_EQ(plat::Le32(bytes + 8), rfid::kPartBytes);
  CFldRfID pasted(fx.label.get());
  pasted.PasteField(reinterpret_cast<const tagCLIP_FIELD*>(bytes));
  plat::GlobalUnlock(object);
  plat::GlobalFree(object);
  EXPECT_EQ(pasted.Content(), u"0A1B2C3D");
  EXPECT_EQ(pasted.Rf().tagAdjust, -7);
  EXPECT_EQ(pasted.Rf().accessPassword, 12345678u);
  EXPECT_EQ(std::u16string(pasted.Rf().voidText), u"VOID LABEL 0123");
  EXPECT_EQ(std::u16string(pasted.FieldName()), u"");
  CField* clone = f->CloneField(fx.label.get());
  auto* c = dynamic_cast<CFldRfID*>(clone);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Rf().flags & rfid::kFlagCopiedDatabase, rfid::kFlagCopiedDatabase);
  EXPECT_EQ(c->Content(), u"0A1B2C3D");
  delete clone;
}

TEST(RfidPrint, TheDriverGetsTheRecordAndTheData) {
  RfPrinter p;
  auto* f = new CFldRfID(p.label.get());
  f->Record().box = RECT{20, 30, 220, 130};
  p.label->AddFieldEx(f, 0, 0);
  Fill(*f);
  EXPECT_EQ(f->Print(nullptr, nullptr, 0), 1);
  ASSERT_EQ(p.records.size(), 1u);
  const auto& r = p.records[0];
  EXPECT_EQ(p.texts[0], "0A1B2C3D");
  EXPECT_EQ(r[46], 1);    // the drivers' byte
  EXPECT_EQ(r[47], 1);    // data format
  EXPECT_EQ(r[48], '0');  // transponder type
  EXPECT_EQ(r[49], 3);
  EXPECT_EQ(r[50], 1);
  EXPECT_EQ(plat::Le32(r.data() + 52), 250u);
  EXPECT_EQ(plat::Le32(r.data() + 60), 0u);
  EXPECT_EQ(plat::Le16(r.data() + 64), 20);
  EXPECT_EQ(plat::Le16(r.data() + 66), 220);
  EXPECT_EQ(r[76], 4);
  EXPECT_EQ(r[78], 18);
  EXPECT_EQ(plat::Le32(r.data() + 79), 12345678u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 89), 10), "VOID LABEL");
  // the tag adjust behind the file record, where the box does not cover it
  EXPECT_EQ(std::int32_t(plat::Le32(r.data() + 68 + rfidencode::kTagAdjust)), -7);
  EXPECT_EQ(r[68 + rfidencode::kLabelRetries], 2);
  // the driver's 0 fails the print; a disabled field and a field without data encode nothing
  p.answer194 = 0;
  EXPECT_EQ(f->Print(nullptr, nullptr, 0), 0);
  f->Record().printDisabled = 1;
  EXPECT_EQ(f->Print(nullptr, nullptr, 0), 1);
  f->Record().printDisabled = 0;
  f->SetContent(u"");
  EXPECT_EQ(f->Print(nullptr, nullptr, 0), 1);
  EXPECT_EQ(p.records.size(), 2u);
}

namespace {

// The merge module's stand-in: the variable data after the stored EPC text's first four
// characters, with the record's EPC variable fields value in front.
int MergeStandIn(void* record, const char16_t* data) {
  const auto* r = static_cast<const rfid::MergeRecord*>(record);
  std::string out = std::to_string(r->bytes[648]) + std::string(r->epcBuffer, 4);
  for (; *data; ++data) out.push_back(char(*data));
  std::strcpy(r->epcBuffer, out.c_str());
  return 0;
}

// A text field "Lot" holding LOT-7 and the RFID field "Tag" whose EPC data takes it.
template <class Printer>
CFldRfID* EpcFromLot(Printer& p) {
  p.label->AddFieldEx(new testsupport::TestTextField(p.label.get(), u"Lot", u"", u"LOT-7"), 0, 0);
  auto* f = new CFldRfID(p.label.get());
  f->SetFieldName(u"Tag");
  f->Rf().dataType = '"';
  f->Rf().dataFormat = 2;
  f->Rf().epcVariableFields = 3;
  f->SetDatabaseFieldName(u"Lot");
  f->SetContent(u"3034ABCD");
  p.label->AddFieldEx(f, 0, 0);
  return f;
}

int g_merges = 0;
int CountedMerge(void* record, const char16_t* data) {
  ++g_merges;
  return MergeStandIn(record, data);
}

}  // namespace

TEST(RfidMerge, EpcDataMergedThroughTheModuleEntry) {
  CWorkspace ws;
  RfPrinter p(&ws);
  auto* f = new CFldRfID(p.label.get());
  p.label->AddFieldEx(f, 0, 0);
  f->Rf().dataFormat = 2;
  f->Rf().epcVariableFields = 3;
  f->SetContent(u"3034ABCD");
  std::u16string epc = f->Content();
  EXPECT_EQ(f->MergeIntoEpcData(epc, 100, u"XY"), 0) << "no module";
  EXPECT_EQ(epc, u"3034ABCD");
  ws.SetTagMergeVariableData(&MergeStandIn);
  EXPECT_EQ(f->MergeIntoEpcData(epc, 100, u"XY"), 1);
  EXPECT_EQ(epc, u"33034XY");
  f->Rf().dataFormat = 1;
  epc = u"3034ABCD";
  EXPECT_EQ(f->MergeIntoEpcData(epc, 100, u"XY"), 0) << "plain data is not merged";
  ws.SetTagMergeVariableData(nullptr);
}

TEST(RfidPrint, ThePrintJobAnnouncesTheFirstTagField) {
  RfPrinter p;
  labeltest::BoundLabel::sink().AnswerCode(PRNIO_StartPrintLabel, 1);
  p.label->Record().columns = p.label->Record().rows = 1;
  auto* off = new CFldRfID(p.label.get());
  off->Record().printDisabled = 1;
  off->SetContent(u"OFF");
  p.label->AddFieldEx(off, 0, 0);
  auto* f = new CFldRfID(p.label.get());
  f->SetContent(u"TAGDATA");
  f->Rf().transponderType = '0';
  p.label->AddFieldEx(f, 0, 0);
  p.label->Data().job.quantity = 1;
  p.label->PrintJob().StartPrintDialog(nullptr, 1);
  ASSERT_EQ(p.prePass.size(), 1u);
  EXPECT_EQ(p.prePass[0], (std::pair<PrnWord, PrnWord>{9, 0}));
  ASSERT_FALSE(p.texts.empty());
  EXPECT_EQ(p.texts[0], "TAGDATA") << "the first enabled tag field";
  EXPECT_EQ(p.records[0][48], '0');
}

TEST(RfidSource, DataFromOtherFields) {
  RfPrinter p;
  auto* source = new testsupport::TestTextField(p.label.get(), u"Lot", u"", u"LOT-7");
  p.label->AddFieldEx(source, 0, 0);
  auto* f = new CFldRfID(p.label.get());
  f->Rf().dataType = '"';
  f->SetDatabaseFieldName(u"Lot");
  p.label->AddFieldEx(f, 0, 0);
  EXPECT_EQ(f->Print(nullptr, nullptr, 0), 1);
  ASSERT_EQ(p.texts.size(), 1u);
  EXPECT_EQ(p.texts[0], "LOT-7");
  EXPECT_EQ(f->Rf().contentLength, 5);
  source->content = u"LOT-8";
  f->UpdateFieldFromOtherFieldData(0, u"LOT", u"", 0, nullptr);
  EXPECT_EQ(f->Content(), u"LOT-8");
}

// EPC data takes other fields' data through the merge at print time as in the refresh;
// where it cannot be merged (no module, or the module refuses) the label fails with a
// notice and an action-log row rather than give the tag the stored EPC of every label.
TEST(RfidSource, EpcDataFromOtherFieldsIsMergedOrTheLabelFails) {
  struct Case {
    const char* what;
    bool module;
    int print;
    std::vector<std::string> encoded;
  } cases[] = {
      {"merged as the refresh merges", true, 1, {"33034LOT-7"}},
      {"no merge module", false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CWorkspace ws;
    CSetupData setup;
    testsupport::RecordingHost appHost;
    CAppIf app{&ws, &setup, testsupport::RecordingHost::Function(), appHost.UserValue()};
    testsupport::RecordingActionLog* log = testsupport::RecordingActionLog::SetInto(app);
    RfPrinter p(&ws, &app);
    CFldRfID* f = EpcFromLot(p);
    if (c.module) ws.SetTagMergeVariableData(&MergeStandIn);
    EXPECT_EQ(f->Print(nullptr, nullptr, 0), c.print);
    EXPECT_EQ(p.texts, c.encoded);
    const auto codes = appHost.Codes();
    const auto notices = std::count(codes.begin(), codes.end(), int(appif::kShowFieldMessage));
    EXPECT_EQ(notices, c.print ? 0 : 1);
    EXPECT_EQ(log->rows.size(), c.print ? 0u : 1u);
    if (!c.print && !log->rows.empty()) {
      EXPECT_EQ(log->CodesAndFields()[0], (std::pair<int, std::u16string>{int(logevent::kDataError), u"Tag"}));
    }
    ws.SetTagMergeVariableData(nullptr);
  }
}

// The label's data prepared before the label goes out is what its print encodes: merged
// once a label; a print without the preparation fetches and merges for itself.
TEST(RfidSource, PreparedDataIsMergedOnce) {
  CWorkspace ws;
  RfPrinter p(&ws);
  CFldRfID* f = EpcFromLot(p);
  ws.SetTagMergeVariableData(&CountedMerge);
  g_merges = 0;
  ASSERT_EQ(f->PrepareTagData(), 1);
  EXPECT_EQ(f->Print(nullptr, nullptr, 0), 1);
  EXPECT_EQ(g_merges, 1);
  f->SetContent(u"3034ABCD");
  EXPECT_EQ(f->Print(nullptr, nullptr, 0), 1);
  EXPECT_EQ(g_merges, 2);
  EXPECT_EQ(p.texts, (std::vector<std::string>{"33034LOT-7", "33034LOT-7"}));
  ws.SetTagMergeVariableData(nullptr);
}

// A refresh whose source the EPC data cannot take keeps the stored EPC data: the source's
// raw text in its place would be what every later merge starts from.
TEST(RfidSource, ARefusedRefreshKeepsTheStoredEpc) {
  CWorkspace ws;
  RfPrinter p(&ws);
  CFldRfID* f = EpcFromLot(p);
  ws.SetTagMergeVariableData([](void*, const char16_t*) { return -2; });
  f->RefreshDataFromOtherFields(0);
  EXPECT_EQ(f->Content(), u"3034ABCD");
  ws.SetTagMergeVariableData(nullptr);
}

TEST(RfidSerial, PrinterCheckTable) {
  struct Case {
    char type;
    int number, constant, support, noDb;
    int answer, flags, perLabel, missing;
  } cases[] = {
      {'#', 0, 0, 0, 0, 0, 0x200, 1, 1}, {'#', 0, 1, 1, 0, 1, 0, 1, 0}, {' ', 0, 0, 0, 1, 0, 0x4, 0, 0},
      {'#', 1, 0, 1, 0, 1, 0, 0, 0},     {'#', 1, 0, 0, 0, 1, 0, 0, 1}, {'"', 0, 0, 0, 0, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << c.number << " constant " << c.constant << " 192 " << c.support
                                      << " 24 " << c.noDb);
    RfLabel fx;
    fx.driver.answers[subcode::RfidSupport] = c.support;
    fx.driver.answers[subcode::BitmapsStopCounting] = c.noDb;
    auto* f = fx.Add(u"Tag");
    f->Rf().dataType = c.type;
    f->Rf().databaseNumber = std::uint8_t(c.number);
    fx.label->Data().printState.constantData = c.constant;
    EXPECT_EQ(f->pCheckSerial(nullptr, 1), c.answer);
    const tagPRINT_JOB& j = fx.label->Data().job;
    EXPECT_EQ(j.serialFlags, c.flags);
    EXPECT_EQ(j.jobPerLabel, c.perLabel);
    EXPECT_EQ(j.realDbBitmap1, c.missing);
  }
}

// EPC data that takes variable data is refused before the job without the merge module,
// which would leave every label with the stored EPC; fixed EPC data and plain data pass.
TEST(RfidSerial, VariableEpcDataNeedsTheMergeModule) {
  struct Case {
    char type;
    int format;
    bool module;
    int answer;
  } cases[] = {
      {'"', 2, false, 0}, {'#', 2, false, 0}, {'$', 3, false, 0}, {'"', 2, true, 1},
      {' ', 2, false, 1}, {'"', 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " format " << c.format << " module " << c.module);
    CWorkspace ws;
    CSetupData setup;
    testsupport::RecordingHost appHost;
    CAppIf app{&ws, &setup, testsupport::RecordingHost::Function(), appHost.UserValue()};
    RfPrinter p(&ws, &app);
    auto* f = new CFldRfID(p.label.get());
    f->SetFieldName(u"Tag");
    f->Rf().dataType = c.type;
    f->Rf().databaseNumber = c.type == '$' ? 2 : 1;
    f->Rf().dataFormat = std::uint8_t(c.format);
    f->SetContent(u"3074257BF7194E4000000000");
    p.label->AddFieldEx(f, 0, 0);
    p.label->Data().printState.constantData = 1;
    if (c.module) ws.SetTagMergeVariableData(&MergeStandIn);
    EXPECT_EQ(f->pCheckSerial(nullptr, 1), c.answer);
    EXPECT_EQ((p.label->Data().job.serialFlags & 0x4) != 0, c.answer == 0);
    const auto codes = appHost.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), int(appif::kShowFieldMessage)), c.answer ? 0 : 1);
    ws.SetTagMergeVariableData(nullptr);
  }
}

TEST(RfidScreen, PictureAndCodingBand) {
  CWorkspace ws;
  RfPrinter p(&ws);
  HDC screen = GetDC(nullptr);
  HBITMAP tagPicture = CreateCompatibleBitmap(screen, 8, 8);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 820, 320);
  ReleaseDC(nullptr, screen);
  HDC pdc = CreateCompatibleDC(nullptr);
  HGDIOBJ pold = SelectObject(pdc, tagPicture);
  PatBlt(pdc, 0, 0, 8, 8, BLACKNESS);
  SelectObject(pdc, pold);
  DeleteDC(pdc);
  ws.SetSharedBitmap(CWorkspace::kBitmapRfid, tagPicture);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, 820, 320, WHITENESS);
  auto* f = new CFldRfID(p.label.get());
  f->Record().box = RECT{100, 150, 200, 250};
  f->Rf().antennaCentre = 60;
  p.label->AddFieldEx(f, 0, 0);
  EXPECT_EQ(f->Draw(dc, 0), 1);
  EXPECT_EQ(GetPixel(dc, 150, 200) & 0xFFFFFF, 0u) << "the picture fills the box";
  EXPECT_EQ(GetPixel(dc, 400, 60) & 0xFFFFFF, 0xFFFFFFu) << "no band unless asked";
  f->Rf().showCodingPos = 1;
  f->Draw(dc, 0);
  EXPECT_EQ(GetPixel(dc, 400, 60) & 0xFFFFFF, RGB(252, 182, 200));
  EXPECT_EQ(GetPixel(dc, 790, 56) & 0xFFFFFF, RGB(252, 182, 200));
  EXPECT_EQ(GetPixel(dc, 400, 70) & 0xFFFFFF, 0xFFFFFFu);
  f->Rf().antennaCentre = 700;  // beyond the label's height
  PatBlt(dc, 0, 0, 820, 320, WHITENESS);
  f->Draw(dc, 0);
  EXPECT_EQ(GetPixel(dc, 400, 300) & 0xFFFFFF, 0xFFFFFFu);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ws.SetSharedBitmap(CWorkspace::kBitmapRfid, nullptr);
}
