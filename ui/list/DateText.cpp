#include "ui/list/DateText.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <mutex>
#include <vector>

namespace ui {

namespace {

enum class Part { DateTime, DateOnly, TimeOnly };

struct Form {
  QString pattern;
  Part part;
  bool twoDigitYear;
  QString shape;  // see Shape()
};

bool IsFormLetter(QChar c) { return c.isLetter(); }

// What a text and a form must share to be worth a try: the separators (other than blanks
// and commas) and whether letters occur. Parsing a text against every form is slow.
QString Shape(const QString& s, bool pattern) {
  QString out;
  bool letters = false;
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (pattern && (c == u'M' && s.mid(i, 3) == QLatin1String("MMM"))) letters = true;
    if (pattern && (c == u'A' || c == u'a' || c == u'd') && (s.mid(i, 2) == QLatin1String("AP") || s.mid(i, 2) == QLatin1String("ap") || s.mid(i, 3) == QLatin1String("ddd")))
      letters = true;
    if (!pattern && IsFormLetter(c)) letters = true;
    if (!c.isLetterOrNumber() && !c.isSpace() && c != u',' && !out.contains(c)) out += c;
  }
  std::sort(out.begin(), out.end());
  return out + (letters ? QLatin1String("A") : QLatin1String("-"));
}

void AddUnique(QStringList& list, const QString& s) {
  if (!s.isEmpty() && !list.contains(s)) list.append(s);
}

QStringList DateForms(const QLocale& l) {
  QStringList out;
  for (QString f : {l.dateFormat(QLocale::ShortFormat), l.dateFormat(QLocale::LongFormat)}) {
    if (f.contains(QLatin1String("yy")) && !f.contains(QLatin1String("yyyy")))
      AddUnique(out, QString(f).replace(QLatin1String("yy"), QLatin1String("yyyy")));
    AddUnique(out, f);
    // the long form without its weekday, and with short month names
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*|[,.]?\\s*d{4}"));
    QString plain = QString(f).remove(weekday).trimmed();
    AddUnique(out, plain);
    if (plain.contains(QLatin1String("MMMM"))) AddUnique(out, plain.replace(QLatin1String("MMMM"), QLatin1String("MMM")));
  }
  AddUnique(out, QStringLiteral("yyyy-MM-dd"));
  return out;
}

QStringList TimeForms(const QLocale& l) {
  QStringList out;
  for (QString f : {l.timeFormat(QLocale::LongFormat), l.timeFormat(QLocale::ShortFormat)}) {
    f.remove(QLatin1String(" t")).remove(QLatin1Char('t'));
    f = f.trimmed();
    if (!f.contains(QLatin1String("ss"))) AddUnique(out, QString(f).replace(QLatin1String("mm"), QLatin1String("mm:ss")));
    AddUnique(out, f);
  }
  for (const char* f : {"H:mm:ss", "H:mm"}) AddUnique(out, QLatin1String(f));
  return out;
}

std::vector<Form> FormsOf(const QLocale& l) {
  std::vector<Form> forms;
  const QStringList dates = DateForms(l), times = TimeForms(l);
  for (const QString& d : dates) {
    const bool yy = !d.contains(QLatin1String("yyyy"));
    for (const QString& t : times) forms.push_back({d + QLatin1Char(' ') + t, Part::DateTime, yy, {}});
    forms.push_back({d, Part::DateOnly, yy, {}});
  }
  for (const QString& t : times) forms.push_back({t, Part::TimeOnly, false, {}});
  for (Form& f : forms) f.shape = Shape(f.pattern, true);
  return forms;
}

struct FormCache {
  std::mutex lock;
  QString localeName;
  std::vector<Form> forms;
};

std::optional<QDateTime> TryForm(const QLocale& l, const QString& text, const Form& f) {
  QDate date;
  QTime time(0, 0);
  if (f.part == Part::DateTime) {
    QDateTime dt = l.toDateTime(text, f.pattern);
    if (!dt.isValid()) return std::nullopt;
    date = dt.date();
    time = dt.time();
  } else if (f.part == Part::DateOnly) {
    date = l.toDate(text, f.pattern);
    if (!date.isValid()) return std::nullopt;
  } else {
    time = l.toTime(text, f.pattern);
    if (!time.isValid()) return std::nullopt;
    date = QDate(1899, 12, 30);
  }
  // two-digit years fall in 1930-2029, as the original's date conversion reads them
  if (f.twoDigitYear && date.year() < 1930) date = date.addYears(100);
  return QDateTime(date, time, Qt::UTC);
}

}  // namespace

std::optional<std::int64_t> ReadDateText(const QString& raw, const QLocale& locale) {
  const QString text = raw.simplified();
  if (text.isEmpty()) return std::nullopt;
  static FormCache cache;
  std::vector<Form> forms;
  {
    std::lock_guard<std::mutex> g(cache.lock);
    if (cache.localeName != locale.bcp47Name() || cache.forms.empty()) {
      cache.localeName = locale.bcp47Name();
      cache.forms = FormsOf(locale);
    }
    forms = cache.forms;
  }
  // A column is mostly written in one form: the last form that matched is tried first.
  thread_local std::size_t lastMatch = 0;
  const std::size_t n = forms.size();
  const QString shape = Shape(text, false);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = (lastMatch + i) % n;
    if (forms[k].shape != shape) continue;
    if (auto dt = TryForm(locale, text, forms[k])) {
      lastMatch = k;
      const std::int64_t ms = dt->toMSecsSinceEpoch();
      std::int64_t s = (ms + 500) / 1000;  // to the nearest second, floor division
      if ((ms + 500) % 1000 < 0) --s;
      return s;
    }
  }
  return std::nullopt;
}

}  // namespace ui
