// Answers of the ZPL driver through the engine's driver host that change with the driver's
// parameters, the job and the label: each is seen as it changes, never an older one.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"

namespace {

class ZplAnswers : public ZplDriverTest {
 protected:
  PrnWord DateAnswer(const std::u16string& text) {
    return label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(text.c_str()), subcode::DateField, 0);
  }
};

TEST_F(ZplAnswers, AnAnswerThatChangesIsSeenInTheNextJobLabelAndField) {
  struct Job {
    const char16_t* params;
    PrnWord capabilities, date;
  };
  const Job jobs[] = {{u"", 0xA1C7E, 0}, {u"cl", 0xA1DFE, 2}, {u"", 0xA1C7E, 0}};
  for (const Job& job : jobs) {
    SCOPED_TRACE(std::string(job.params, job.params + std::char_traits<char16_t>::length(job.params)));
    Params(job.params);
    EXPECT_EQ(Function(subcode::Capabilities), job.capabilities);
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(Function(subcode::Capabilities), job.capabilities);
    for (int copy = 0; copy < 2; ++copy) {
      Label([&] {  // each label's bands answered afresh
        EXPECT_EQ(DateAnswer(u"Made <<dhh:mm>>"), job.date);
        Text(100, 50, u"Made <<dhh:mm>>", 100, 301, 351);
        EXPECT_EQ(DateAnswer(u"Best before <<dDD+1.MM.YYYY>>"), job.date);
        Text(100, 80, u"Best before <<dDD+1.MM.YYYY>>", 100, 301, 351);
      });
      ASSERT_EQ(label.printer.IO_NextLabel(), 1);
    }
    label.printer.IO_EndPrintLabel(0);
  }
}

}  // namespace
