// A started designer and a label whose printer is the recording test driver, with the
// sheet of a text field: the stand-in type page, the counter page for counters, the font
// page. `Edit` runs the sheet shown, lets the test work on it and presses OK or Cancel.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "designer/fieldpages/tests/ShownSheet.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/font/FontPages.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldText.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/event/Beep.h"
#include "ui/sheet/ControlIds.h"

namespace fonttest {

struct Sheet {
  designer::CPrpFldGeneralSheet* sheet = nullptr;
  designer::FontTypePage* type = nullptr;
  designer::CPrpFldAutonumPage* counter = nullptr;
  designer::CDlgXFont* font = nullptr;
  template <class W = QWidget>
  W* C(int id) const {
    for (QWidget* page : {static_cast<QWidget*>(font), static_cast<QWidget*>(counter), static_cast<QWidget*>(type)})
      if (W* w = ui::Control<W>(page, id)) return w;
    return nullptr;
  }
  // Shown within its page (the sheet's tab may hide the page itself).
  bool Shows(int id) const {
    for (QWidget* page : {static_cast<QWidget*>(font), static_cast<QWidget*>(counter), static_cast<QWidget*>(type)})
      if (QWidget* w = ui::Control(page, id)) return w->isVisibleTo(page);
    return false;
  }
  // Picks an entry of a combo box as a user does.
  void Choose(int id, const QString& text) const {
    auto* c = C<QComboBox>(id);
    ASSERT_TRUE(c);
    const int at = c->findText(text, Qt::MatchExactly);
    ASSERT_GE(at, 0) << text.toStdString();
    c->setCurrentIndex(at);
    emit c->activated(at);
  }
  QStringList Items(int id) const {
    QStringList out;
    if (auto* c = C<QComboBox>(id))
      for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
  void Click(int id) const { C<QAbstractButton>(id)->click(); }
  bool Checked(int id) const { return C<QAbstractButton>(id)->isChecked(); }
};

struct Fixture {
  Fixture() {
    RegisterTextFieldTypes();
    Metric(true);
    plat::SetBeepSound([this](UINT) { ++beeps; });
  }
  ~Fixture() { plat::SetBeepSound({}); }
  CLabel& Label() { return *labels.label; }
  // The label in the designer's workspace and settings (its constants file is found there).
  void InDesigner() {
    labels.label = std::make_unique<CLabel>(new CGuiIf(testsupport::RecordingHost::Function(),
                                                       labels.hosts.guiHost.UserValue()),
                                            &labels.hosts.app, &d.state->workspace, &d.state->setup);
    labels.label->SetDriver(&labels.driver);
    labels.label->Record().width = 800;
    labels.label->Record().height = 600;
    labels.label->Data().formatDefined = 1;
  }
  void Metric(bool on) { d.state->setup.Data().Metric = on ? 1 : 0; }
  template <class T>
  T* Add(const char16_t* name) {
    auto* f = new T(labels.label.get());
    f->SetFieldName(name);
    f->Record().box = RECT{100, 100, 500, 200};
    labels.label->AddFieldEx(f, 0, 0);
    return f;
  }
  // The driver answers `code` with `answer` (for every parameter).
  void Answer(int code, int answer) { labels.driver.answers[code] = answer; }
  void On(int code, std::function<int(std::intptr_t)> f) {
    labels.driver.handlers[code] = [f](char16_t*, std::intptr_t p) { return f(p); };
  }
  // Printer fonts as the driver lists them.
  void Fonts(std::vector<std::pair<int, std::u16string>> fonts) { labels.driver.fonts = std::move(fonts); }

  int Edit(CField& field, const std::function<void(Sheet&)>& act, bool newField = false) {
    return designer::EditFieldProperties(
        field, newField, *d.host,
        [this](designer::CPrpFldGeneralSheet& sheet, designer::FieldEditSession& session) {
          current = Sheet{};
          current.sheet = &sheet;
          current.type = new designer::FontTypePage(session, *d.host, 394);
          sheet.AddTypePage(current.type, "Text");
          if (session.Copy().IsCountField()) current.counter = designer::AddCounterPage(sheet, session, *d.host);
          if (session.Copy().IsTextField()) {
            current.font = designer::AddFontPage(sheet, session, *d.host);
            current.type->SetFontPage(current.font);
          }
        },
        nullptr, [&](designer::CPrpFldGeneralSheet& sheet) {
          return fieldtest::RunShownSheet(sheet, [&](designer::CPrpFldGeneralSheet& shown) {
            if (current.font) shown.Tabs()->setCurrentWidget(current.font);
            else if (current.counter) shown.Tabs()->setCurrentWidget(current.counter);
            act(current);
          });
        });
  }
  static void Ok(Sheet& s) { s.sheet->OkButton()->click(); }

  dialogtest::Designer d;
  labeltest::LabelFixture labels;
  Sheet current;
  int beeps = 0;
};

}  // namespace fonttest
