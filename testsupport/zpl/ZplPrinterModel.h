// What a ZPL printer does with a stream, written from the printer maker's public "ZPL II
// Programming Guide" (the ZPL Programming Guide, P1012728, and its predecessor 45541L-004
// Rev. A of 9/15/06, "Volume One: Command Reference"), never from our driver: it reads the
// stream command by command and keeps what a printer keeps between formats and jobs (stored
// graphics by device and name, the prefixes and delimiter, the print orientation, label
// home, print width, label length and media settings). Every command takes the parameters
// the guide gives it, each within the range the guide documents, an empty one taking its
// default. It refuses, and records, an unknown command, a parameter outside its range or
// of the wrong form, too many parameters, a format command outside ^XA ... ^XZ, the recall
// (^XG, ^IL, ^IM) of a graphic it does not hold, and graphic data (~DG, ^GF) that does not
// fill the size its command gives. Each printed format is kept with the printer's state
// and its stored graphics put inline, ready for the renderer.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A 1-bit graphic as the printer stores it: rows of rowBytes, a set bit = ink.
struct ZplStoredGraphic {
  int totalBytes = 0, rowBytes = 0;
  std::vector<unsigned char> bits;
};

// One printed format: its commands as received (prefixes made '^' and '~'), the state it
// printed with, and a stand-alone format for the renderer (state first, graphics inline).
struct ZplPrintedFormat {
  std::string received;
  std::string renderable;
  char orientation = 'N';  // ^PO in force: 'N' upright, 'I' inverted
  int printWidth = -1;     // ^PW in force, -1 when never set
  int labelLength = -1;    // ^LL in force, -1 when never set
  int quantity = 1;        // ^PQ
  std::vector<std::string> fieldData;   // every ^FD and ^FV field's data, escapes resolved
  std::vector<std::string> serialData;  // every ^SN start value, escapes resolved
  std::vector<std::string> recalled;   // graphics recalled with ^XG
};

// Decodes ZPL ASCII hex graphic data (with the documented compression: repeat counts G-Y
// and g-z, ',' and '!' filling the row, ':' repeating the row above) into `totalBytes` bytes
// of rows of `rowBytes`. Nullopt when it is not well formed or does not fill them.
std::optional<std::vector<unsigned char>> DecodeZplHex(const std::string& data, int totalBytes, int rowBytes);

class ZplPrinterModel {
 public:
  // Reads one connection's stream (the state stays for the next).
  void Parse(const std::string& stream);

  std::vector<ZplPrintedFormat> printed;
  std::vector<std::string> refusals;
  std::map<std::string, ZplStoredGraphic> graphics;  // by full name ("R:BTMAP001.GRF")
  // A stored object's full name: device "R:" and extension ".GRF" unless given.
  static std::string ObjectName(std::string name);

 private:
  char formatPrefix_ = '^', controlPrefix_ = '~', delimiter_ = ',';
  char orientation_ = 'N';
  int printWidth_ = -1, labelLength_ = -1, homeX_ = 0, homeY_ = 0;
  std::string media_;  // ^MN, ^MT, ^MM as last set
};

}  // namespace testsupport
