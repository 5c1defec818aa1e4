// A private world for one test: ODBC configuration files (driver list and data
// sources), home, configuration and state folders all in a temporary folder, so no test
// reads or writes the machine's own configuration. The environment is restored after.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/TempFolder.h"

namespace dblinktest {

class DbLinkTestEnv {
 public:
  DbLinkTestEnv();
  ~DbLinkTestEnv();
  DbLinkTestEnv(const DbLinkTestEnv&) = delete;
  DbLinkTestEnv& operator=(const DbLinkTestEnv&) = delete;

  // odbcinst.ini with one section per driver name, in this order.
  void SetDrivers(const std::vector<std::string>& drivers);
  // odbcinst.ini as given (real driver libraries).
  void SetDriverFile(const std::string& text);
  // Data sources: name → lines "key=value".
  void SetSystemDataSources(const std::string& text);
  void SetUserDataSources(const std::string& text);

  const testsupport::TempFolder& folder() const { return folder_; }
  std::filesystem::path path() const { return folder_.path(); }

 private:
  void Set(const char* name, const std::string& value);
  testsupport::TempFolder folder_;
  std::map<std::string, std::optional<std::string>> saved_;
  std::map<std::string, std::string> odbcFiles_;  // the shared ODBC files as found
};

std::u16string U(const std::string& utf8);
std::string A(const std::u16string& wide);

}  // namespace dblinktest
