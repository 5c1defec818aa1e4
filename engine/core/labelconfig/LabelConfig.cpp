#include "engine/core/labelconfig/LabelConfig.h"

#include <string>

#include "engine/core/labelconfig/LabelPropTable.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/core/sql/Sql3Text.h"
#include "platform/text/Numbers.h"
#include "platform/text/Codepage.h"

using namespace labelprop;

namespace {

constexpr const char16_t* kTable = u"Printers";
constexpr int kValueChars = 300;

enum class Kind { kNumber, kPercent, kText };
enum class When { kAlways, kLeftMargin, kAdjust };

// The properties a set holds, by id; the order of writing is that of the label table.
struct Stored {
  int id;
  Kind kind;
  When when;
  bool readBack;
};
constexpr Stored kStored[] = {
    {kBackTopMargin, Kind::kNumber, When::kAlways, true},
    {kSpeed, Kind::kNumber, When::kAlways, true},
    {kDensity, Kind::kNumber, When::kAlways, true},
    {kContinuous, Kind::kNumber, When::kAlways, true},
    {kIgnoreTime, Kind::kNumber, When::kAlways, true},
    {kDoubleSided, Kind::kNumber, When::kAlways, true},
    {kViewFrontSide, Kind::kNumber, When::kAlways, true},
    {kViewBackSide, Kind::kNumber, When::kAlways, true},
    {kPasswordProtected, Kind::kNumber, When::kAlways, true},
    {kFlipLabel, Kind::kNumber, When::kAlways, true},
    {kMediaType, Kind::kNumber, When::kAlways, true},
    {kPrintMode, Kind::kNumber, When::kAlways, true},
    {kFoilSaver, Kind::kNumber, When::kAlways, true},
    {kCutAtStart, Kind::kNumber, When::kAlways, true},
    {kDoubleCut, Kind::kNumber, When::kAlways, true},
    {kSensor, Kind::kNumber, When::kAlways, true},
    {kTubeDiameter, Kind::kNumber, When::kAlways, true},
    {kTubeLength, Kind::kNumber, When::kAlways, true},
    {kTubeLabelPos, Kind::kNumber, When::kAlways, true},
    {kHeadPressure, Kind::kNumber, When::kAlways, true},
    {kSkipLabel, Kind::kNumber, When::kAlways, false},
    {kSkipSpeed, Kind::kNumber, When::kAlways, true},
    {kPageSize, Kind::kNumber, When::kAlways, true},
    {kGap, Kind::kNumber, When::kAlways, true},
    {kNegOffset, Kind::kNumber, When::kAlways, true},
    {kStartPrintPos, Kind::kNumber, When::kAlways, true},
    {kStartAdjust, Kind::kNumber, When::kAdjust, false},
    {kGapOffset, Kind::kNumber, When::kAlways, true},
    {kTotalLabelLength, Kind::kNumber, When::kAlways, true},
    {kCutPos, Kind::kNumber, When::kAlways, false},
    {kNegTopOfForm, Kind::kNumber, When::kAlways, true},
    {kStopAdjust, Kind::kNumber, When::kAdjust, false},
    {kLeftMarginOffset, Kind::kNumber, When::kLeftMargin, true},
    {kPSpeed, Kind::kPercent, When::kAlways, false},
    {kPDensity, Kind::kPercent, When::kAlways, false},
    {kPSkipSpeed, Kind::kPercent, When::kAlways, false},
    {kExtraDataToSend, Kind::kText, When::kAlways, true},
};

const Stored* StoredOf(int id) {
  for (const Stored& s : kStored)
    if (s.id == id) return &s;
  return nullptr;
}

std::u16string Decimal(long long n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

std::u16string NumberText(int number) { return number < 0 ? std::u16string() : Decimal(number); }

std::u16string ValueOf(const Stored& s, IDefaultPropsLabel& label) {
  switch (s.kind) {
    case Kind::kText:
      return label.LabelPropText(s.id);
    case Kind::kPercent: {
      char out[5000] = {};
      label.GetSingleLabelPropAsString(s.id, out);
      return plat::Utf8ToUtf16(out);
    }
    case Kind::kNumber:
    default:
      return Decimal(label.LabelPropNumber(s.id));
  }
}

}  // namespace

CLabelConfig::CLabelConfig(CSql3Engine* engine, std::u16string databasePath)
    : path_(std::move(databasePath)), engine_(engine), db_(std::make_unique<CSql3If>()) {}

CLabelConfig::~CLabelConfig() = default;

// --- Database ---

int CLabelConfig::OpenDatabase(int readOnly) {
  if (open_) return 0;
  if (!db_->SQL3_OpenDatabase(engine_, path_.c_str(), readOnly, 0, u"")) return 0;
  open_ = 1;
  writable_ = readOnly ? 0 : 1;
  if (db_->SQL3_CheckIfTableExists(kTable)) return 1;
  if (readOnly) {
    CloseDatabase();
    if (!db_->SQL3_OpenDatabase(engine_, path_.c_str(), 0, 0, u"")) return 0;
    open_ = 1;
    writable_ = 1;
  }
  const int made = db_->SQL3_ExecuteQuery(
      u"CREATE TABLE IF NOT EXISTS \"Printers\" (AppName TEXT NOT NULL, Number TEXT NOT NULL, "
      u"KeyName TEXT NOT NULL, KeyValue TEXT NOT NULL);");
  if (made) return 1;
  char16_t error[256];
  db_->SQL3_GetLastError(error, 256);
  if (readOnly) {
    CloseDatabase();
    if (db_->SQL3_OpenDatabase(engine_, path_.c_str(), 1, 0, u"")) {
      open_ = 1;
      writable_ = 0;
    }
    return 0;
  }
  return 0;
}

int CLabelConfig::CloseDatabase() {
  if (!open_) return 0;
  const int had = db_->IsOpen() ? 1 : 0;
  db_->SQL3_CloseDatabase();
  open_ = 0;
  writable_ = 0;
  return had;
}

int CLabelConfig::DatabaseSetOpen(int readOnly) {
  if (!open_) return OpenDatabase(readOnly) ? 1 : -1;
  if (readOnly || writable_) return 0;
  CloseDatabase();
  return OpenDatabase(0) ? 2 : -2;
}

void CLabelConfig::DatabaseResetOpen(int code) {
  switch (code) {
    case 1:
      CloseDatabase();
      break;
    case 2:
      CloseDatabase();
      OpenDatabase(1);
      break;
    case -2:
      OpenDatabase(1);
      break;
    default:
      break;
  }
}

int CLabelConfig::StartTransaction() { return db_->SQL3_ExecuteQuery(u"BEGIN;"); }
int CLabelConfig::CommitTransaction() { return db_->SQL3_ExecuteQuery(u"COMMIT;"); }

int CLabelConfig::DB_WritePrinterSetting(std::u16string_view app, int number, std::u16string_view key,
                                         std::u16string_view value) {
  if (!open_ || !writable_) return 0;
  auto lit = [](std::u16string_view v) { return u"'" + sqltext::DecorateSQLite3Data(v) + u"'"; };
  return db_->SQL3_ExecuteQuery(u"INSERT INTO \"Printers\" (AppName,Number,KeyName,KeyValue) VALUES (" + lit(app) +
                                u", " + lit(NumberText(number)) + u", " + lit(key) + u" , " + lit(value) + u");");
}

int CLabelConfig::DB_GetPrinterSetting(std::u16string_view app, int number, std::u16string_view key, char16_t* out,
                                       int size) {
  if (out && size > 0) out[0] = 0;
  if (!open_) return 0;
  CSql3If::StringList columns{u"AppName", u"KeyName"}, values{std::u16string(app), std::u16string(key)};
  if (number >= 0) {
    columns.push_back(u"Number");
    values.push_back(Decimal(number));
  }
  return db_->SQL3_GetColumnValue(kTable, u"KeyValue", columns, values, out, size);
}

int CLabelConfig::DeleteRows(int printer, bool switchOnly) {
  CSql3If::StringList columns{u"AppName", u"Number"}, values{kAppName, NumberText(printer)};
  if (switchOnly) {
    columns.push_back(u"KeyName");
    values.push_back(kSwitchKey);
  }
  return db_->SQL3_DeleteRecords(kTable, columns, values);
}

// The switch goes and comes back in one transaction: a failed write keeps the old one.
int CLabelConfig::ReplaceSwitch(int printer, std::u16string_view value) {
  if (!StartTransaction()) return 0;
  if (DeleteRows(printer, true) && DB_WritePrinterSetting(kAppName, printer, kSwitchKey, value) &&
      CommitTransaction())
    return 1;
  db_->SQL3_RollbackTransaction();
  return 0;
}

// --- Operations ---

int CLabelConfig::HasDefaultPrinterPropertiesEx(int printer, int* switchedOff) {
  if (switchedOff) *switchedOff = 0;
  const int code = DatabaseSetOpen(1);
  if (code < 0) return 0;
  char16_t value[kValueChars + 1] = {};
  int on = 0;
  if (DB_GetPrinterSetting(kAppName, printer, kSwitchKey, value, kValueChars + 1)) {
    const std::u16string v = value;
    on = v == u"1" ? 1 : 0;
    if (v == u"0" && switchedOff) *switchedOff = 1;
  }
  DatabaseResetOpen(code);
  return on;
}

int CLabelConfig::HasDefaultPrinterProperties(int printer) { return HasDefaultPrinterPropertiesEx(printer, nullptr); }

int CLabelConfig::ClearDefaultPrinterProperties(int printer, int all) {
  if (!all) {
    int off = 0;
    if (!HasDefaultPrinterPropertiesEx(printer, &off) && !off) return 0;
  }
  const int code = DatabaseSetOpen(0);
  if (code < 0) return 0;
  const int result = all ? DeleteRows(printer, false) : ReplaceSwitch(printer, u"0");
  DatabaseResetOpen(code);
  return result;
}

int CLabelConfig::EnableExistingDefaultParameters(int printer) {
  int off = 0;
  if (HasDefaultPrinterPropertiesEx(printer, &off)) return 1;
  if (!off) return 0;
  const int code = DatabaseSetOpen(0);
  if (code < 0) return 0;
  const int result = ReplaceSwitch(printer, u"1");
  DatabaseResetOpen(code);
  return result;
}

int CLabelConfig::SaveDefaultPrinterProperties(int printer, IDefaultPropsLabel& label, tagLABEL_NEW* record,
                                               tagLABEL_EXTRAINFO* extra) {
  const IDefaultPropsLabel::PrinterTakes takes = label.DefaultPropsPrinterTakes();
  label.SaveCurrentLabelProperties(record, extra);
  const int code = DatabaseSetOpen(0);
  if (code < 0) {
    label.UnsaveCurrentLabelProperties(nullptr, nullptr);
    return 0;
  }
  // The old set goes in the same transaction as the new one comes: any failed row leaves
  // the printer with the set it had.
  int ok = StartTransaction();
  if (ok) ok = DeleteRows(printer, false);
  if (ok) ok = DB_WritePrinterSetting(kAppName, printer, kSwitchKey, u"1");
  for (const proptext::PropEntry* e = kLabelTable; ok && e->id; ++e) {
    const Stored* s = StoredOf(e->id);
    if (!s) continue;
    if (s->when == When::kLeftMargin && !takes.leftMarginOffset) continue;
    if (s->when == When::kAdjust && !takes.adjust) continue;
    std::u16string name = plat::Utf8ToUtf16(e->name);
    if (name.size() > 100) name.resize(100);
    ok = DB_WritePrinterSetting(kAppName, printer, name, ValueOf(*s, label));
  }
  if (ok) ok = CommitTransaction();
  if (!ok) {
    char16_t error[256];
    db_->SQL3_GetLastError(error, 256);
    db_->SQL3_RollbackTransaction();
  }
  DatabaseResetOpen(code);
  label.UnsaveCurrentLabelProperties(record, extra);
  return ok ? 1 : 0;
}

int CLabelConfig::GetDefaultPrinterProperties(int printer, IDefaultPropsLabel& label, tagLABEL_NEW* record,
                                              tagLABEL_EXTRAINFO* extra) {
  const int code = DatabaseSetOpen(1);
  if (code < 0) return 0;
  char16_t value[kValueChars + 1] = {};
  if (!DB_GetPrinterSetting(kAppName, printer, kSwitchKey, value, kValueChars + 1) ||
      std::u16string(value) != u"1") {
    DatabaseResetOpen(code);
    return 0;
  }
  const bool records = record && extra;
  if (records) label.SaveCurrentLabelProperties(record, extra);
  for (const proptext::PropEntry* e = kLabelTable; e->id; ++e) {
    const Stored* s = StoredOf(e->id);
    if (!s || !s->readBack) continue;
    std::u16string name = plat::Utf8ToUtf16(e->name);
    if (!DB_GetPrinterSetting(kAppName, printer, name, value, kValueChars + 1)) continue;
    if (s->kind == Kind::kText) {
      label.SetLabelPropText(s->id, value);
      continue;
    }
    int digits = 0;
    int n = ovn::ParseIntW(value, &digits);
    if (digits == 0) n = 2147483647;
    label.SetLabelPropNumber(s->id, n);
  }
  DatabaseResetOpen(code);
  if (records) label.UnsaveCurrentLabelProperties(record, extra);
  return 1;
}
