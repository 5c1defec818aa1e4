#include "PrinterDrivers/drvcoder/CoderSheetTexts.h"

#include <QDateTime>
#include <iterator>

#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"
#include "platform/WinMath.h"

QString CoderPcClock() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return QString::asprintf("%d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

QString CoderTypeText(const CoderServiceLink& link) {
  const CoderReplyValues& r = link.Replies();
  if (!link.LongForm()) return CoderScreenText(IDS_TT64);
  static constexpr int kByType[] = {0, IDS_TT64, IDS_TT53IM, IDS_TT53CM, IDS_TT85IM, IDS_TT85CM, IDS_TT107IM, IDS_TT107CM};
  constexpr int kFirstNumbered = 10, kLastNumbered = 19, kNamedFrom = 20;
  if (r.printerType > 0 && r.printerType < int(std::size(kByType))) return CoderScreenText(kByType[r.printerType]);
  if (r.printerType >= kFirstNumbered && r.printerType <= kLastNumbered)
    return CoderScreenText(IDS_DRVCODERCODE53IM + r.printerType - kFirstNumbered);
  if (r.printerType >= kNamedFrom && !r.modelText.empty()) return QString::fromStdString(r.modelText);
  return CoderScreenText(IDS_TT53);
}

QString CoderDensityRangeText(const CoderServiceLink& link) {
  if (!link.LongForm()) return CoderScreenText(IDS_TT64DENSITYUNITS);
  constexpr int kContinuousSteps = 32, kSteps = 16;
  return QStringLiteral("1 - %1").arg(link.Replies().continuousMotion || link.Replies().extendedStatus ? kContinuousSteps : kSteps);
}

int CoderDensityShown(const CoderReplyValues& r, int density, bool percent) {
  const int span = r.rangeDensityMax - r.rangeDensityMin;
  return percent && span > 0 ? plat::MulDiv(100, density - r.rangeDensityMin, span) : density;
}

std::optional<int> CoderDensityTyped(const CoderReplyValues& r, int typed, bool percent, bool longForm) {
  constexpr int kShortFormStep = 50;
  if (!percent) {
    if (typed < r.rangeDensityMin || typed > r.rangeDensityMax) return std::nullopt;
    return typed;
  }
  if (typed < 1 || typed > 100) return std::nullopt;
  int d = r.rangeDensityMin + plat::MulDiv(r.rangeDensityMax - r.rangeDensityMin, typed, 100);
  if (!longForm) d = (d + kShortFormStep - 1) / kShortFormStep * kShortFormStep;
  return d;
}

QString CoderDensityRangeWords(const CoderReplyValues& r, bool percent) {
  return percent ? QStringLiteral("1-100%") : QStringLiteral("%1-%2").arg(r.rangeDensityMin).arg(r.rangeDensityMax);
}

QString CoderErrorStatusText(int status) {
  constexpr int kKnownStatuses = 19;
  return CoderScreenText(status >= 0 && status < kKnownStatuses ? IDS_ERROR00 + status : IDS_ERRORUNKNOWN);
}
