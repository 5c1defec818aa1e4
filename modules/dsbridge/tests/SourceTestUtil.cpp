#include "modules/dsbridge/tests/SourceTestUtil.h"

#include <gtest/gtest.h>

#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dsbridge::test {

using testsupport::text::U16;
using testsupport::text::U8;

namespace {

std::string Unhex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

}  // namespace

Rows SourceRows(CDBSource& source, const std::u16string& sql) {
  Rows rows;
  if (!source.Query(sql)) return rows;
  for (int more = source.FetchRow(SQL_FETCH_FIRST); more; more = source.FetchRow(SQL_FETCH_NEXT)) {
    std::vector<std::string> row;
    for (int c = 0; c < source.GetColumnCount(); ++c) row.push_back(U8(source.GetColumnText(c)));
    rows.push_back(std::move(row));
  }
  return rows;
}

Rows PyodbcRows(const std::string& connect, const std::string& sql) {
  int status = 0;
  const std::string out = testsupport::RunCommand(
      "/usr/bin/python3 " + OVN_TEST_SOURCE_DIR + "/pyodbc_rows.py " + testsupport::ShellQuote(connect) + " " +
          testsupport::ShellQuote(sql),
      &status);
  EXPECT_EQ(status, 0) << out;
  Rows rows;
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t nl = out.find('\n', at);
    if (nl == std::string::npos) nl = out.size();
    const std::string line = out.substr(at, nl - at);
    at = nl + 1;
    std::vector<std::string> row;
    std::size_t from = 0;
    for (;;) {
      const std::size_t comma = line.find(',', from);
      row.push_back(Unhex(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

TracedCore::TracedCore() { core.SetDebugLevel(1, U16(file.string())); }

std::string TracedCore::Text() const { return std::filesystem::exists(file) ? testsupport::ReadAll(file) : ""; }

std::string ConfigParser(const std::filesystem::path& file) {
  const std::string script =
      "import configparser, sys\n"
      "c = configparser.ConfigParser(interpolation=None, strict=True)\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1], encoding='utf-8-sig')\n"
      "for s in c.sections():\n"
      "    print('[' + s + ']')\n"
      "    for k, v in c.items(s):\n"
      "        print(k + '=' + repr(v))\n";
  int status = 0;
  const std::string out = testsupport::RunCommand(
      "/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " " + testsupport::ShellQuote(file.string()), &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

std::u16string SqliteConnect(const std::filesystem::path& file) {
  return U16(std::string("ODBC;Driver={") + testsupport::db::kSqliteDriver + "};Database=" + file.string() + ";");
}

}  // namespace dsbridge::test
