// The labeller's settings line, its model table with the set-up folder's DRVRS485.INI, and
// which port texts are serial or two-way.
#include <gtest/gtest.h>

#include <fstream>

#include "PrinterDrivers/drvrs485/Rs485Models.h"
#include "PrinterDrivers/drvrs485/Rs485PortKind.h"
#include "PrinterDrivers/drvrs485/Rs485Settings.h"
#include "testsupport/TempFolder.h"

namespace {

TEST(Rs485Settings, LinesGiveTheirFields) {
  struct Case {
    const char* line;
    int speedIndex, mode;
    char handshake, model;
    bool optimize, rle, millennium, dateOffsets;
  } cases[] = {
      {"38400,n,8,2 B vv rle", 9, 9 * 32 + 0 + 3 + 4, 0, 'B', true, true, false, false},
      {"9600,e,7,2", 7, 7 * 32 + 24 + 2 + 4, 0, 0, false, false, false, false},
      {"9600 , E , 7 , 2", 7, 7 * 32 + 24 + 2 + 4, 0, 0, false, false, false, false},
      {"19200,n,8,2,X", 8, 8 * 32 + 3 + 4, 'x', 0, false, false, false, false},
      {"MM", 0, 0, 0, 0, false, false, true, true},
      {"nd mm nv rle ed", 0, 0, 0, 0, false, true, true, true},
      {"vv nv", 0, 0, 0, 0, false, false, false, false},
      {"A c", 0, 0, 0, 'C', false, false, false, false},
      // a word that breaks the line form leaves the mode word as it was
      {"9600,n,8,1 57600,n,8,1", 7, 7 * 32 + 3, 0, 0, false, false, false, false},
      {"9600,x,8,1", 0, 0, 0, 0, false, false, false, false},
      {"9600,n,9,1", 0, 0, 0, 0, false, false, false, false},
      {"9600,n,8", 0, 0, 0, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Rs485Settings s = ParseRs485Settings(c.line);
    EXPECT_EQ(s.SpeedIndex(), c.speedIndex);
    EXPECT_EQ(s.portMode, c.mode);
    EXPECT_EQ(s.handshake, c.handshake);
    EXPECT_EQ(s.model, c.model);
    EXPECT_EQ(s.optimizeVarData, c.optimize);
    EXPECT_EQ(s.rleGraphics, c.rle);
    EXPECT_EQ(s.millennium, c.millennium);
    EXPECT_EQ(s.dateOffsets, c.dateOffsets);
  }
}

TEST(Rs485Settings, NumberWordsAndDefaults) {
  const Rs485Settings plain = ParseRs485Settings("38400,n,8,2 B vv rle");
  EXPECT_EQ(plain.ipStatusTimeout, 1000);
  EXPECT_EQ(plain.ipConnectTimeout, 5000);
  EXPECT_TRUE(plain.barcodeWidthFromTable);
  EXPECT_FALSE(plain.labelDelaySet);

  const Rs485Settings s = ParseRs485Settings("ipst250 IPFT zl zf1000 nbt ZLX IPST5S si pp sm \"ns\" pb");
  EXPECT_EQ(s.ipStatusTimeout, 250);  // IPST5S is no number word: ignored
  EXPECT_TRUE(s.ipConnectSet);
  EXPECT_EQ(s.ipConnectTimeout, 0);  // no digits: 0
  EXPECT_TRUE(s.labelDelaySet);
  EXPECT_EQ(s.labelDelay, 0);
  EXPECT_EQ(s.formatDelay, 1000);
  EXPECT_FALSE(s.barcodeWidthFromTable);
  EXPECT_TRUE(s.simulate && s.skipReadyCheck && s.silentMode && s.noPrinterCounters);
  EXPECT_EQ(s.model, 0);  // PB is accepted and ignored, not a model letter
}

TEST(Rs485Models, TableRowsAndGeometry) {
  Rs485ResetModels();
  const Rs485Geometry b = Rs485GeometryOf('B');
  EXPECT_EQ(b.headDots, 1280);
  EXPECT_EQ(b.dotsPer10mm, 120);
  EXPECT_EQ(b.maxLengthDots, 1860);
  const Rs485Geometry f = Rs485GeometryOf('F');
  EXPECT_EQ(f.headDots, 832);
  EXPECT_EQ(f.maxLengthDots, 2872);
  // K-Z are no models until the set-up names them
  const Rs485Geometry k = Rs485GeometryOf('K');
  EXPECT_EQ(k.headDots, 832);
  EXPECT_EQ(Rs485FindModel(832, 80), 'F');
  EXPECT_EQ(Rs485FindModel(832, 85), 0);
  EXPECT_EQ(Rs485FindModel(640, 118), 0);
}

TEST(Rs485Models, TheIniFileReplacesRows) {
  testsupport::TempFolder folder;
  {
    std::ofstream ini(folder.path() / "DRVRS485.INI");
    ini << "[EXTRAHEAD]\nxMax=900\nMaxLength=100\nnoDotsPr10MM=80\n"
        << "[EXTRAHEAD-K]\nxMax=640\nMaxLength=300\nnoDotsPr10MM=118\n"
        << "[EXTRAHEAD-C]\nxMax=0\nMaxLength=1\n";
  }
  Rs485ResetModels();
  Rs485ReadModelIni(folder.path());
  EXPECT_EQ(Rs485Model('K').width, 640);
  EXPECT_EQ(Rs485FindModel(640, 118), 'K');
  EXPECT_EQ(Rs485Model('H').width, 900);
  EXPECT_EQ(Rs485Model('C').width, 1280);  // xMax 0 leaves the row
  Rs485ResetModels();
  EXPECT_EQ(Rs485FindModel(640, 118), 0);
}

TEST(Rs485Ports, WhichTextsAreSerialOrTwoWay) {
  struct Case {
    const char* text;
    bool twoWay, serial;
    int index;
  } cases[] = {
      {"COM1", true, true, 0},   {"com12", true, true, 11},   {"COM99", true, true, 98},
      {"COM0", false, false, 0}, {"COM100", false, false, 0}, {"COM1A", false, false, 0},
      {"COMX", false, false, 0}, {"LPT1", false, false, 0},   {"IP:127.0.0.1:9100", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Rs485PortKind k = ClassifyRs485Port(c.text);
    EXPECT_EQ(k.twoWay, c.twoWay);
    EXPECT_EQ(k.directCom, c.serial);
    EXPECT_EQ(k.comIndex, c.index);
  }
}

}  // namespace
