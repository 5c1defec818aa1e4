// The options page, the verifier's options and the service steps as values, and the
// calibration without a dialog through sub-code 185.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvepl/EplOptionsForm.h"
#include "PrinterDrivers/drvepl/EplTextIds.h"
#include "PrinterDrivers/drvepl/tests/EplDriverFixture.h"
#include "testsupport/LoopbackCapture.h"

namespace eploptionsformtest {

TEST(EplOptionsForm, ShowAndCompose) {
  EXPECT_EQ(EplHostText(""), "nv");
  EXPECT_EQ(EplHostText("v c"), "v c");
  EplPageValues v;
  EplShowValues("TLP-2642", "", "1", v);
  EXPECT_FALSE(v.optimize);
  EXPECT_EQ(v.codePage, 1);
  EXPECT_EQ(EplComposeValues(v), "nv uf c n1");
  EplShowValues("TLP-2642", "v nf t m384 n49 4\" cut E1,0,3,0,2 V0,1,0,1,0", "9", v);
  EXPECT_EQ(v.codePage, 0);  // not a number from 0 to 5
  EXPECT_EQ(v.memory, 2);
  EXPECT_EQ(v.headWidth, 2);
  EXPECT_EQ(EplCountries()[std::size_t(v.country)].code, 49);
  EXPECT_EQ(v.level, "1,0,3,0,2");
  EXPECT_EQ(EplComposeValues(v), "v nf t c cut 4\" m384 n49 E1,0,3,0,2 V0,1,0,1,0");
  EXPECT_EQ(EplCodePageNames()[0], epltext::IDS_EPL_CP_437);
}

TEST(EplOptionsForm, CustomPitchWhileTyped) {
  EplPageValues v;
  EplShowValues("TLP-2642", "v", "0", v);
  v.pitch = EplPageValues::kPitchCustom;
  v.pitchFocused = true;
  v.pitchText = "0";
  EXPECT_EQ(EplComposeValues(v).find("vp"), std::string::npos) << EplComposeValues(v);
  v.pitchText = "";
  EXPECT_EQ(EplComposeValues(v).find("vp"), std::string::npos) << EplComposeValues(v);
  v.pitchFocused = false;
  EXPECT_NE(EplComposeValues(v).find(" vp1"), std::string::npos) << EplComposeValues(v);
  v.pitchText = "300";
  EXPECT_NE(EplComposeValues(v).find(" vp300"), std::string::npos) << EplComposeValues(v);
  // a custom pitch comes back as the custom item, unless its edit has the focus
  EplShowValues("TLP-2642", EplComposeValues(v), "0", v);
  EXPECT_EQ(v.pitch, EplPageValues::kPitchCustom);
  EXPECT_EQ(v.pitchText, "300");
  EXPECT_TRUE(v.pitchVisible);
}

TEST(EplOptionsForm, VerifierOptions) {
  EplVerifierValues v;
  v.enabled = true;
  v.grade = EplVerifierValues::kB;
  v.consecutive = "3";
  EXPECT_TRUE(EplVerifierAccepts(v));
  EXPECT_EQ(EplComposeVerifier(v).first, "0,0,3,0,3");
  EXPECT_EQ(EplComposeVerifier(v).second, "0,0,0,0,0");
  // each grade reopens as itself, "Ignore (off)" and "Grade F" apart
  for (int grade = EplVerifierValues::kIgnore; grade <= EplVerifierValues::kF; ++grade) {
    SCOPED_TRACE(grade);
    v.grade = grade;
    v.timer = 4, v.voids = 10, v.standard = 1, v.dataMatch = true;
    const auto [level, options] = EplComposeVerifier(v);
    const EplVerifierValues back = EplReadVerifier(level, options);
    EXPECT_TRUE(back.enabled);
    EXPECT_EQ(back.grade, grade);
    EXPECT_EQ(back.consecutive, "3");
    EXPECT_EQ(back.timer, 4);
    EXPECT_EQ(back.voids, 10);
    EXPECT_EQ(back.standard, 1);
    EXPECT_TRUE(back.dataMatch);
    EXPECT_FALSE(back.statusOutput);
  }
  v.consecutive = "0";
  EXPECT_FALSE(EplVerifierAccepts(v));
  v.enabled = false;
  EXPECT_EQ(EplComposeVerifier(v), std::make_pair(std::string(), std::string()));
}

TEST(EplOptionsForm, PrintPosition) {
  struct Case {
    const char* text;
    std::optional<int> tenths;
  } cases[] = {{"2.5", 25},    {" -2.5 ", -25}, {"3", 30},        {"-3.0", -30},       {"3.5", std::nullopt},
               {"1.25", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"1,5", std::nullopt}, {"0.", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EplPrintPosition(c.text), c.tenths);
  }
  EXPECT_EQ(EplPositionCommand(-25, 80), "\n\np-20,0,20,0,0\n\n");
  EXPECT_EQ(EplPositionCommand(25, 118), "\n\np30,0,-30,0,0\n\n");
}

TEST_F(EplDriverTest, CalibrationWithoutADialog) {
  testsupport::LoopbackCapture printer;
  const std::string text = "CAL IP:127.0.0.1:" + std::to_string(printer.Port());
  PrnWord calibrate[3] = {12, 0, reinterpret_cast<PrnWord>(text.c_str())};
  EXPECT_EQ(Function(subcode::ServiceOperation, reinterpret_cast<PrnWord>(calibrate)), 1u);
  EXPECT_EQ(printer.WaitFor(8, 3000), "\n\nxa\n\n");
  PrnWord other[3] = {5, 0, 0};
  EXPECT_EQ(Function(subcode::ServiceOperation, reinterpret_cast<PrnWord>(other)), 0u);
}

}  // namespace eploptionsformtest
