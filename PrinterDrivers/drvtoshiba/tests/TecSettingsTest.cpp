// The model table and the parameter text.
#include <gtest/gtest.h>

#include "PrinterDrivers/drvtoshiba/TecModels.h"
#include "PrinterDrivers/drvtoshiba/TecSettings.h"

namespace tecsettingstest {

TEST(TecSettings, ParameterTexts) {
  struct Case {
    const char* text;
    int model;
    bool brace, formStop;
    int formStopLength;
    bool optimize;
    int mergeMode;
  } cases[] = {
      {"B-EX4T1_203 S35 BBC", 22, true, true, 35, true, 0},
      {"b-sx4", 40, false, false, 0, true, 0},
      {"", 13, false, false, 0, true, 0},
      {"B-X-L nv gm1 Sxy", 46, false, true, 0, false, 4},
      {"unknown v", 13, false, false, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TecSettings s;
    ParseTecParams(c.text, s);
    EXPECT_EQ(s.model, c.model);
    EXPECT_EQ(s.brace, c.brace);
    EXPECT_EQ(s.formStop, c.formStop);
    EXPECT_EQ(s.formStopLength, c.formStopLength);
    EXPECT_EQ(s.optimize, c.optimize);
    EXPECT_EQ(s.mergeMode, c.mergeMode);
  }
}

TEST(TecSettings, ModelTable) {
  EXPECT_EQ(TecModels().size(), 46u);
  for (const TecModelRow& m : TecModels()) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(TecModelByName(m.name), m.number);
    EXPECT_NE(TecFindFont(m, 100), nullptr);
    EXPECT_EQ(TecFindFont(m, 105), nullptr);  // the placeholder stands for no font
  }
  EXPECT_EQ(TecModel(22).family, 3);
  EXPECT_EQ(TecModel(13).family, 1);
  EXPECT_EQ(TecModel(4).family, 2);
  EXPECT_TRUE(TecNoCentring(22));
  EXPECT_FALSE(TecNoCentring(13));
}

}  // namespace tecsettingstest
