// The formulas and the dates of the process as the engine core sees them: the workspace owns
// one object of each, which the label floor makes, loads at start-up and hands over; the core
// only keeps them for the labels.
#pragma once

class IWorkspaceFormula {
 public:
  virtual ~IWorkspaceFormula() = default;
};

class IWorkspaceDates {
 public:
  virtual ~IWorkspaceDates() = default;
};
