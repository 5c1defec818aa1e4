// A label variable: a named value that field data can refer to.
#pragma once

class CLabelVariable {
 public:
  virtual ~CLabelVariable() = default;
};
