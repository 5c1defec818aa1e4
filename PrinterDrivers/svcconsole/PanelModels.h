// The printer models and languages of the family, and the identification of the printer on
// the panel's port: the ZE4000 answers its setup read in a form of its own; every other
// model answers "C10" with its model, language and detail.
#pragma once
#include <string>

namespace svc {

class PanelChannel;

inline constexpr int kModelZe4000 = 7;
inline constexpr int kModelZe4000Wide = 8;

struct ModelName {
  std::string name;  // empty for a number outside the table
  bool angle = false;
};
ModelName NameOfModel(int model);
// Empty for a number outside the table.
std::string NameOfLanguage(int language, bool angle);

inline bool IsZe4000(int model) { return model == kModelZe4000 || model == kModelZe4000Wide; }

struct Identification {
  int model = -1;
  std::string modelName, detail, language;
  bool angle = false;
  int failureText = 0;  // the text to show when the printer could not be identified, else 0
};

// Asks the printer on the channel (with the short time-out of the probes).
Identification IdentifyPrinter(PanelChannel& channel);

}  // namespace svc
