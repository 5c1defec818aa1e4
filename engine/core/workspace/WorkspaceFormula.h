// The formulas of the process as the engine core sees them: the workspace owns one formula
// object, which the label floor makes, loads at start-up and hands over; the core only keeps
// it for the labels.
#pragma once

class IWorkspaceFormula {
 public:
  virtual ~IWorkspaceFormula() = default;
};
