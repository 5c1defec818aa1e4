#include "engine/core/dbtext/ConnectionText.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "modules/dblink/services/FieldRead.h"

#include "modules/dblink/tests/DbLinkTestEnv.h"

using namespace ovn::dbtext;

using namespace dblink;
using dblinktest::A;
using dblinktest::U;

TEST(ConnectionText, QuotedValuesParseBackWithoutAddingKeys) {
  struct Case {
    const char* value;
    const char* quoted;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a;DSN=evil", "{a;DSN=evil}"},
      {"a}b", "{a}}b}"},
      {"{x}", "{{x}}}"},
      {"}};PWD=1;{", "{}}}};PWD=1;{}"},
      {" padded ", "{ padded }"},
      {"C:\\data (old)\\x.mdb", "C:\\data (old)\\x.mdb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::u16string quoted = QuoteOdbcValue(U(c.value));
    EXPECT_EQ(A(quoted), c.quoted);
    std::u16string text = u"Driver={X};Pwd =" + quoted + u";Uid=u;";
    auto entries = SplitOdbcEntries(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(A(entries[1].key), "Pwd ");
    EXPECT_EQ(A(UnquoteOdbcValue(entries[1].value)), c.value);
    EXPECT_EQ(A(entries[2].key), "Uid");
  }
}

TEST(ConnectionText, PasswordEntriesGoWhateverTheirCaseOrSpacing) {
  struct Case {
    const char* in;
    const char* kept;
  };
  const Case cases[] = {
      {"DSN=x;UID=u;PWD=p;APP=y", "DSN=x;UID=u;APP=y;"},
      {"DSN=x;pwd=p;", "DSN=x;"},
      {"Driver={d};Uid =u; Pwd =p;", "Driver={d};Uid =u;"},
      {"Server=s;Password={a;b}}c};Database=d", "Server=s;Database=d;"},
      {"PASSWORD = secret ;X=1", "X=1;"},
      {"SSLKeyPassword=k;Host=h", "Host=h;"},
      {"Trusted_Connection=Yes;", "Trusted_Connection=Yes;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(A(RemovePasswordEntries(U(c.in))), c.kept);
    std::u16string back = RemovePasswordEntries(U(c.in)) + PasswordEntries(U(c.in));
    EXPECT_EQ(SplitOdbcEntries(back).size(), SplitOdbcEntries(U(c.in)).size());
  }
}

TEST(ConnectionText, RedactedLinesHoldNoPassword) {
  const char* lines[] = {
      "Opening database. Connection string: DSN=x;UID=u;PWD=s3cret;APP=y",
      "Opening database. Connection string: Driver={d};Uid =u; Pwd =s3cret;",
      "password=s3cret",
      "Password = {s3cret;still}}s3cret};Next=1",
      "x PASSWD=s3cret",
      "Pwd=s3cret\r\nmore",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    std::string out = RedactPasswords(line);
    EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
  }
  EXPECT_EQ(RedactPasswords("DSN=x;UID=u;PWD=p;APP=y"), "DSN=x;UID=u;APP=y");
  EXPECT_EQ(RedactPasswords("Returned no. of records in database: 5"), "Returned no. of records in database: 5");
}

TEST(ConnectionText, SemicolonListAndSplitting) {
  EXPECT_EQ(A(RemoveFromSemicolonList(u"pwd=x;PWD=x;PWDX=1;A=1", u"PWD")), "pwd=x;A=1;");
  EXPECT_EQ(A(RemoveFromSemicolonList(u"DSN=x;UID=u;PWD=p;APP=y", u"PWD")), "DSN=x;UID=u;APP=y;");
  EXPECT_EQ(A(RemoveFromSemicolonList(u";;a; b ;", nullptr)), "a;b;");

  std::vector<std::u16string> parts;
  SplitToStringArray(parts, u"a;;b", u';');
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_TRUE(parts[1].empty());
  SplitToStringArray(parts, u"", u';');
  EXPECT_TRUE(parts.empty());
  SplitToStringArray(parts, u" a | b |", u'|');
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(A(parts[0]), "a");
  EXPECT_EQ(A(parts[2]), "");
}

namespace {

struct FakeRecordSet {
  std::u16string GetFieldValue(int column) {
    if (column == 1) throw std::runtime_error("driver failed; PWD=leak");
    return u"value";
  }
};

}  // namespace

TEST(FieldRead, DatabaseErrorsGiveEmptyValues) {
  FakeRecordSet rs;
  std::u16string value = u"old";
  EXPECT_EQ(dblink::ReadFieldCatchingErrors(rs, 0, value), 1);
  EXPECT_EQ(A(value), "value");
  EXPECT_EQ(dblink::ReadFieldCatchingErrors(rs, 1, value), 0);
  EXPECT_TRUE(value.empty());
}

TEST(ConnectionText, DisplayFormDropsMarkerProgramAndEveryPassword) {
  struct Case {
    const char* in;
    const char* shown;
  };
  const Case cases[] = {
      {"ODBC;DSN=x;UID=u;PWD=p;APP=a", "DSN=x;UID=u;"},
      {"DSN=x;UID=u;Password=p;", "DSN=x;UID=u;"},
      {"DSN=x;UID=u; pwd=p", "DSN=x;UID=u;"},
      {"DSN=x;PWD={p;q};UID=u", "DSN=x;UID=u;"},
      {"Driver={d};PASSWORD = {a}}b;c};Server=s;;", "Driver={d};Server=s;"},
      {"odbc;app=Label;Database=shop", "Database=shop;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string shown = A(ConnectionStringForDisplay(U(c.in)));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(shown.find("=p"), std::string::npos);
  }
}
