#include "designer/shell/DsBridgeConversion.h"

#include <filesystem>
#include <system_error>

#include "engine/core/sql/Sql3If.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

namespace designer {
namespace {

namespace fs = std::filesystem;

bool HoldsConnectionFile(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".dbset" && it->is_regular_file(ec)) return true;
  }
  return false;
}

class SectionCopyConverter : public IDsBridgeConverter {
 public:
  explicit SectionCopyConverter(CSql3Engine& engine) : engine_(engine) {}

  int ConvertIniFile(const std::u16string& folder, std::vector<std::u16string>& overwritten) override {
    names_.clear();
    folder_ = plat::PathFromWide(folder);
    hasFolder_ = !folder.empty();
    if (!hasFolder_) return -1;
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) return -2;
    iniFile_ = folder_ / "DsBridge.ini";
    if (!fs::is_regular_file(iniFile_, ec)) return -3;
    for (const std::string& section : plat::ini::Sections(iniFile_.string())) {
      const std::u16string name = plat::AnsiToUtf16(section);
      names_.push_back(name);
      if (fs::exists(FileOf(name), ec)) overwritten.push_back(name);
    }
    return names_.empty() ? -4 : 1;
  }
  const std::vector<std::u16string>& Names() const override { return names_; }
  bool HasSetupFolder() const override { return hasFolder_; }

  int WriteDbSetFile(const std::u16string& name) override {
    if (name.empty() || name.find_first_of(u"/\\") != std::u16string::npos) return -5;
    const fs::path target = FileOf(name);
    const fs::path temporary = target.string() + ".tmp";
    std::error_code ec;
    fs::remove(temporary, ec);
    CSql3If db;
    if (!db.SQL3_OpenDatabase(&engine_, plat::WideFromPath(temporary).c_str(), 0, 1, u"", 0)) return -5;
    bool ok = db.SQL3_ExecuteQuery(
                  u"CREATE TABLE Main(Main_Name TEXT NOT NULL DEFAULT '', Main_Value TEXT NOT NULL DEFAULT '');") &&
              db.SQL3_ExecuteQuery(
                  u"CREATE TABLE Columns(Columns_Key TEXT NOT NULL DEFAULT '', Columns_Name TEXT NOT NULL DEFAULT '', "
                  u"Columns_Value TEXT NOT NULL DEFAULT '');");
    const std::string section = plat::Utf16ToAnsi(name);
    for (const std::string& key : plat::ini::Keys(iniFile_.string(), section)) {
      if (!ok) break;
      const std::u16string value = plat::AnsiToUtf16(plat::ini::Get(iniFile_.string(), section, key));
      ok = db.SQL3_ExecuteQuery(u"INSERT INTO Main(Main_Name, Main_Value) VALUES('" +
                                CSql3If::DecorateSQLite3Data(plat::AnsiToUtf16(key)) + u"', '" +
                                CSql3If::DecorateSQLite3Data(value) + u"');");
    }
    db.SQL3_CloseDatabase();
    if (ok) fs::rename(temporary, target, ec);
    if (!ok || ec) {
      fs::remove(temporary, ec);
      return -5;
    }
    return 1;
  }

 private:
  fs::path FileOf(const std::u16string& name) const { return folder_ / plat::PathFromWide(name + u".dbset"); }

  CSql3Engine& engine_;
  fs::path folder_;
  fs::path iniFile_;
  bool hasFolder_ = false;
  std::vector<std::u16string> names_;
};

void SetOutcome(DsBridgeOutcome& o, const char16_t* caption, std::u16string text) {
  o.caption = caption;
  o.text = std::move(text);
}

}  // namespace

std::unique_ptr<IDsBridgeConverter> MakeSectionCopyConverter(CSql3Engine& engine) {
  return std::make_unique<SectionCopyConverter>(engine);
}

DsBridgeOutcome ConvertDsBridgeSettings(const std::u16string& folder, IDsBridgeConverter& converter,
                                        const TaskMessageFunction& message) {
  DsBridgeOutcome o;
  if (!folder.empty() && HoldsConnectionFile(plat::PathFromWide(folder))) return o;
  o.ran = true;
  std::vector<std::u16string> overwritten;
  o.result = converter.ConvertIniFile(folder, overwritten);
  switch (o.result) {
    case 0:
      SetOutcome(o, u"Info", u"'DsBridge.ini' file already converted");
      return o;
    case -1:
      SetOutcome(o, u"Error", u"Setup path not specified");
      break;
    case -2:
      SetOutcome(o, u"Error", u"No Database Setup files found in directory");
      break;
    case -3:
      SetOutcome(o, u"Info", u"'DsBridge.ini' file not found");
      return o;
    case -4:
      SetOutcome(o, u"Info", u"'DsBridge.ini' contains no Database Connections");
      return o;
    default:
      break;
  }
  if (o.result == 1) {
    if (!overwritten.empty()) {
      TaskMessage ask;
      ask.caption = u"Warning!";
      ask.text = u"The following Database Connections will be overwritten:\n";
      for (const std::u16string& name : overwritten) ask.text += u"\n" + name;
      ask.text += u"\n\nContinue ?";
      ask.icon = kIconWarning;
      ask.buttons = kButtonsYesNo;
      if (!message || message(ask) != kResultYes) {
        o.declined = true;
        SetOutcome(o, u"Info", u"'DsBridge.ini' file not converted");
        return o;
      }
    }
    if (!converter.HasSetupFolder()) {
      SetOutcome(o, u"Error", u"Setup path not specified");
    } else {
      for (const std::u16string& name : converter.Names())
        (converter.WriteDbSetFile(name) == 1 ? o.written : o.failed).push_back(name);
      if (o.failed.empty()) {
        SetOutcome(o, u"SUCCCESS", u"'DsBridge.ini' file OK converted");
        plat::Trace("OVN", "'DsBridge.ini' file OK converted");
        return o;
      }
      std::u16string text = u"Failed to convert the following database connection:\n";
      for (const std::u16string& name : o.failed) text += u"\n" + name;
      SetOutcome(o, u"Error", text);
    }
  }
  if (message) {
    TaskMessage m;
    m.caption = o.caption;
    m.text = o.text;
    m.icon = kIconError;
    message(m);
  }
  return o;
}

}  // namespace designer
