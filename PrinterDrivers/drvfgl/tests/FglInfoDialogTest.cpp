// DRIVERINFO through sub-code 41 on the offscreen platform: the block of texts of the
// language the engine names, and the dialog's own texts without an engine entry.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvfgl/tests/FglDriverFixture.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"
// Qt after the engine's headers, which use its words as names
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace fglinfodialogtest {

struct Shown {
  std::string caption, model, pcx, nmc, ok;
};

Shown ShowInfo(FglDriverTest& t) {
  EnsureDialogTestApp();
  Shown shown;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || d->objectName() != QStringLiteral("DRIVERINFO")) return;
    auto text = [&](int id) {
      const auto* l = d->findChild<QLabel*>(QString::number(id));
      return l ? l->text().toStdString() : std::string("(none)");
    };
    shown.caption = d->windowTitle().toStdString();
    shown.model = text(200);
    shown.pcx = text(207);
    shown.nmc = text(208);
    auto* ok = d->findChild<QPushButton*>(QStringLiteral("1"));
    shown.ok = ok ? ok->text().toStdString() : "(none)";
    if (ok) ok->click();
  });
  closer.start(20);
  EXPECT_EQ(t.Function(subcode::InfoDialog), 1u);
  closer.stop();
  return shown;
}

TEST_F(FglDriverTest, DriverInfoInTheLanguageTheEngineNames) {
  struct Case {
    const char* language;
    const char* caption;
    const char* pcx;
    const char* ok;
  } cases[] = {
      {"FR", "Informations sur le pilote", ": Graphiques en mode fichier PCX", "OK"},
      {"EN", "Driver information", ": PCX file graphics mode", "OK"},
      {"it", "Informazioni sul driver", ": Grafica in modo file PCX", "OK"},
      {"SP", "Informaci\u00f3n del controlador", ": Gr\u00e1ficos en modo archivo PCX", "Aceptar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    label.formatValues[0] = std::uint16_t(c.language[0] | (c.language[1] << 8));
    const Shown shown = ShowInfo(*this);
    EXPECT_EQ(shown.caption, c.caption);
    EXPECT_EQ(shown.pcx, c.pcx);
    EXPECT_EQ(shown.ok, c.ok);
    // a control without a text in the block keeps its own
    EXPECT_EQ(shown.nmc, ": Skip sending magstripe configuration command   (<ef3>)");
  }
  // a language without a block: the dialog's own texts, which are the shipped words
  label.formatValues[0] = std::uint16_t('N' | ('L' << 8));
  const Shown own = ShowInfo(*this);
  EXPECT_EQ(own.caption, "Driver information");
  EXPECT_EQ(own.model, ": FGL44 Printer (default)");
  const QSet<QString> shipped = ShippedWords("PrinterDrivers/drvfgl/DrvFgl.atx");
  EXPECT_TRUE(shipped.contains(QString::fromStdString(own.caption)));
  EXPECT_TRUE(shipped.contains(QString::fromStdString(own.pcx)));
}

}  // namespace fglinfodialogtest
