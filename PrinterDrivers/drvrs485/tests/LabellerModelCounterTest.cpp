// The tests' labeller counts the counters of a format: each print command from the start
// value the counter's definition holds, a step each label it prints; a data label for the
// kept format may define the format's counters again, and the GS1 check digits it computes
// follow the counted digits. No public reference of the protocol was found; the cases are
// the protocol's own commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/etipack/LabellerModel.h"

namespace labellermodelcountertest {

std::string ModelLine(const std::string& text) { return "\x1b" + text + "\r\n"; }

TEST(LabellerModel, CountersCountFromTheirDefinitionEachPrint) {
  const std::string format = "\x05" + ModelLine("^6") + ModelLine("=13,0") + ModelLine("/") +
                             ModelLine("\\0,9998,+1,4,0,0,10,1") + ModelLine("\\1,567,-2,3,0,0,10,1") +
                             ModelLine("/00,77,730,2,0,0203,9;No.{N0}") +
                             ModelLine("/01,99,730,1028,101,M10,9;0012345678901234{N1}{#D}");
  auto print = [](int n) { return ModelLine("(" + std::to_string(n) + ")") + "\x03"; };
  auto data = [](const std::string& lines) { return "\x05" + ModelLine("^10") + lines + ModelLine("^11"); };
  // the SSCCs' check digits as python-stdnum's ean.calc_check_digit gives them
  struct Case {
    std::string what, stream;
    std::size_t refusals;
    std::vector<std::string> shown;  // the last print's labels: both fields, label by label
  } cases[] = {
      {"three labels of one print, the four digits running over", format + print(3), 0,
       {"No.9998", "00123456789012345675", "No.9999", "00123456789012345651", "No.0000", "00123456789012345637"}},
      {"a data label counts from the start the format defined", format + print(1) + data("") + print(1), 0,
       {"No.9998", "00123456789012345675"}},
      {"a data label defines its counter again", format + print(1) + data(ModelLine("\\0,0041,+1,4,0,0,10,1")) + print(2),
       0, {"No.0041", "00123456789012345675", "No.0042", "00123456789012345651"}},
      {"a counter the kept format does not show", format + print(1) + data(ModelLine("\\2,1,+1,1,0,0,10,1")) + print(1),
       1, {"No.9998", "00123456789012345675"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LabellerModel m;
    m.Feed(c.stream);
    EXPECT_EQ(m.refusals.size(), c.refusals) << (m.refusals.empty() ? "" : m.refusals[0]);
    ASSERT_FALSE(m.printed.empty());
    const testsupport::LabellerLabel& l = m.printed.back();
    ASSERT_EQ(l.fields.size(), 2u);
    std::vector<std::string> shown;
    for (int copy = 0; copy < l.count; ++copy)
      for (const testsupport::LabellerField& f : l.fields) shown.push_back(l.Shown(f, copy));
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace labellermodelcountertest
