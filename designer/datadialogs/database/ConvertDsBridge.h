// The conversion of the old data-source settings "DsBridge.ini" (one section per
// connection) into one connection file "<name>.dbset" per connection, in the same folder.
// The old file is only read. A connection file is built under a temporary name and renamed
// over the old one, so a conversion that fails leaves the previous file as it was; the
// password and the connection string go to the database connection module's protected
// store, and the file holds only their references.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "designer/shell/DsBridgeConversion.h"

class CSql3Engine;
struct DbConHandleBlock;

namespace designer {

class CConvertDsBridge : public IDsBridgeConverter {
 public:
  explicit CConvertDsBridge(CSql3Engine& engine);
  ~CConvertDsBridge() override;

  int ConvertIniFile(const std::u16string& folder, std::vector<std::u16string>& overwritten) override;
  const std::vector<std::u16string>& Names() const override { return names_; }
  bool HasSetupFolder() const override { return !folder_.empty(); }
  int WriteDbSetFile(const std::u16string& name) override;

  // The ".dbset" file names found by the last examination.
  const std::vector<std::u16string>& DbSetFiles() const { return dbSetFiles_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path iniFile_;
  std::vector<std::u16string> dbSetFiles_;
  std::vector<std::u16string> names_;
  CSql3Engine& engine_;
  DbConHandleBlock* session_ = nullptr;
};

std::unique_ptr<IDsBridgeConverter> MakeDsBridgeConverter(CSql3Engine& engine);

}  // namespace designer
