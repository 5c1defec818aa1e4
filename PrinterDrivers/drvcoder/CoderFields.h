// What the field records of the newer command set write as their data: fixed text for now;
// the declarations of variable data come in front of the field here.
#pragma once
#include <string>

struct CoderState;

// The engine's two-dimensional barcode type, printed as Data Matrix by the newer set.
inline constexpr int kCoderDataMatrixType = 11;

struct CoderFieldData {
  std::string type;  // "F" fixed
  std::string text;
};
CoderFieldData CoderDeclareField(CoderState& z, const std::string& text, bool unicode);
