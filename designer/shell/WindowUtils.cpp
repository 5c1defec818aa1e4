#include "designer/shell/WindowUtils.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>

#include <cstdlib>

#include "designer/shell/DesignerUtils.h"
#include "designer/shell/MainFrameServices.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/gdi/PrintQueue.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/ButtonBitmap.h"

namespace designer {

QImage ReplaceBitmapColor(const QImage& image, QColor colour, QColor reference, int tolerance) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int d = std::abs(qRed(line[x]) - reference.red()) + std::abs(qGreen(line[x]) - reference.green()) +
                    std::abs(qBlue(line[x]) - reference.blue());
      if (d < tolerance) line[x] = qRgba(colour.red(), colour.green(), colour.blue(), qAlpha(line[x]));
    }
  }
  return out;
}

void DrawBitmapToDC(QPainter& painter, const QRect& rect, const QImage& image, bool stretch, bool greyed) {
  const QImage shown = greyed ? ui::CButtonBitmap::Greyed(image) : image;
  if (stretch) {
    painter.drawImage(rect, shown);
  } else {
    painter.drawImage(rect.topLeft(), shown);
  }
}

QRect DrawBitmapEx(QPainter& painter, const QRect& rect, const QImage& image, bool stretch, bool centre, bool keepAspect) {
  const QSize target(rect.width(), rect.height());
  QSize size = image.size();
  if (stretch) {
    size = target;
    if (keepAspect && image.width() > 0 && image.height() > 0) {
      // the aspect in thousandths, as the drawing has always computed it
      const long aspect = static_cast<long>(image.width()) * 1000 / image.height();
      size = QSize(target.width(), static_cast<int>(target.width() * 1000L / std::max(aspect, 1L)));
      if (size.height() > target.height()) size = QSize(static_cast<int>(target.height() * aspect / 1000), target.height());
    }
  }
  QPoint at = rect.topLeft();
  if (centre) at += QPoint((target.width() - size.width()) / 2, (target.height() - size.height()) / 2);
  const QRect drawn(at, size);
  painter.drawImage(drawn, image);
  return drawn;
}

void DrawBitmapFrame(QImage& image, int w, bool sunken) {
  QPainter p(&image);
  const int width = image.width(), height = image.height();
  if (!sunken) {
    p.setPen(QPen(Qt::black, w));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(1, 1), QPoint(width - 1, height - 1)));
    return;
  }
  const QColor outer(160, 160, 160), inner(105, 105, 105), light(227, 227, 227);
  p.fillRect(QRect(QPoint(0, 0), QPoint(w - 1, height - 1)), outer);
  p.fillRect(QRect(QPoint(w, 0), QPoint(width - 1, w - 1)), outer);
  p.fillRect(QRect(QPoint(w, w), QPoint(2 * w - 1, height - w - 1)), inner);
  p.fillRect(QRect(QPoint(2 * w, w), QPoint(width - w - 1, 2 * w - 1)), inner);
  p.fillRect(QRect(QPoint(w, height - w), QPoint(width - 1, height - 1)), light);
  p.fillRect(QRect(QPoint(width - w, w), QPoint(width - 1, height - w - 1)), light);
}

QStringList PrinterPortEntries(const std::vector<plat::gdi::QueueInfo>& queues) {
  QStringList out;
  for (const auto& q : queues) {
    const QString name = QString::fromStdString(q.name);
    if (!name.isEmpty() && !out.contains(name, Qt::CaseInsensitive)) out << name;
  }
  out.sort();
  return out;
}

void FillPrinterPortCombo(QComboBox* combo) {
  if (!combo) return;
  combo->clear();
  combo->addItems(PrinterPortEntries(plat::gdi::ListQueues()));
  if (combo->count() > 0) combo->setCurrentIndex(0);
}

void FillWindowsPrinterCombo(QWidget* dialog, int comboId) {
  QComboBox* combo = ui::Control<QComboBox>(dialog, comboId);
  if (!combo) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  FillPrinterPortCombo(combo);
  QGuiApplication::restoreOverrideCursor();
}

void ShowDlgItem(QWidget* dialog, int controlId, bool show) {
  if (QWidget* control = ui::Control(dialog, controlId)) control->setVisible(show);
}

void SelectComboString(QComboBox* combo, const QString& text) {
  std::vector<std::u16string> entries;
  for (int i = 0; i < combo->count(); ++i) entries.push_back(combo->itemText(i).toStdU16String());
  const auto chosen = ChooseComboEntry(entries, text.toStdU16String());
  combo->setCurrentIndex(chosen ? *chosen : -1);
}

int GetComboNumber(const QComboBox* combo) {
  const QString text = combo->currentIndex() >= 0 ? combo->currentText() : combo->lineEdit() ? combo->lineEdit()->text() : QString();
  // the first run of digits, with a sign before it
  const QString t = text.left(100).trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  long v = 0;
  bool any = false;
  while (i < t.size() && t[i].isDigit() && v < 100000000L) {
    v = v * 10 + t[i++].digitValue();
    any = true;
  }
  return any ? static_cast<int>(negative ? -v : v) : 0;
}

void InitDatabaseChoice(QWidget* dialog, int database, const std::function<QString(int)>& textOf) {
  if (auto* combo = ui::Control<QComboBox>(dialog, 1027)) {
    if (combo->count() == 0)
      combo->addItems({textOf(engtext::IDS_EXTERNAL).left(100), textOf(engtext::IDSR_CONNECTIONS).left(100)});
    combo->setCurrentIndex(database == 1 ? 0 : 1);
  } else if (auto* number = ui::Control<QLineEdit>(dialog, 1572)) {
    number->setText(QString::fromStdU16String(DatabaseNumberText(database)));
  }
}

int GetDatabaseChoice(const QWidget* dialog) {
  if (const auto* combo = ui::Control<const QComboBox>(dialog, 1027)) return combo->currentIndex() + 1;
  if (const auto* number = ui::Control<const QLineEdit>(dialog, 1572))
    return DatabaseChoiceFromNumber(number->text().toStdU16String());
  return 0;
}

void CreateControlFont(QWidget* control, const QFont& shared) {
  if (!control) return;
  QFont own(shared);
  own.setPixelSize(std::max(1, control->height() - 6));
  control->setFont(own);
}

}  // namespace designer
