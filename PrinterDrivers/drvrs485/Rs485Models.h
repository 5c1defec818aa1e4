// The labeller models by letter: head width, longest label and resolution, with the rows the
// set-up folder's DRVRS485.INI puts in their place.
#pragma once
#include <filesystem>

struct Rs485ModelRow {
  int width = 0;     // print head, dots; 0: no such model
  int length = 359;  // longest label, mm
  int dotsPer10mm = 80;
};

struct Rs485Geometry {
  int headDots = 832, maxLengthDots = 2872, dotsPer10mm = 80;
};

inline constexpr int kRs485Models = 26;  // 'A' to 'Z'

// The row of a letter 'A'..'Z'; the row of 'A' for anything else.
const Rs485ModelRow& Rs485Model(char letter);
// The session geometry a letter gives, with the defaults for a row without values.
Rs485Geometry Rs485GeometryOf(char letter);
// The first letter, in letter order, of a usable row with that head and resolution; 0 when none.
char Rs485FindModel(int width, int dotsPer10mm);
// Reads DRVRS485.INI from the folder the module's settings name (see the source); a missing
// file leaves the built-in table. Tests read a file of their own.
void Rs485ReadModelIni(const std::filesystem::path& moduleFolder);
void Rs485ReadModelIniFile(const std::filesystem::path& file);
// The built-in table again.
void Rs485ResetModels();
