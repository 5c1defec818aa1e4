#include "designer/shell/LocaleMeasurement.h"

#include <QLocale>
#include <QString>

#include <cstdlib>

namespace designer {

std::optional<bool> LocaleMeasuresMetric() {
  QString name;
  for (const char* variable : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      name = QString::fromLocal8Bit(value);
      break;
    }
  }
  const QString base = name.section('.', 0, 0).section('@', 0, 0);
  if (base.isEmpty() || base == "C" || base == "POSIX") return std::nullopt;
  const QLocale locale(base);
  if (locale.language() == QLocale::C) return std::nullopt;
  // the United Kingdom's system measures labels in millimetres, as its C library says
  return locale.measurementSystem() != QLocale::ImperialUSSystem;
}

}  // namespace designer
