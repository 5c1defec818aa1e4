// The variable print prompt loaded from the program folder as the print job loads it, its
// dialog driven with keys on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstring>

#include "modules/designer/fieldctl/FieldCtl.h"
#include "modules/designer/printprompt/PrintPrompt.h"
#include "platform/module/Module.h"
#include "testsupport/TestPaths.h"
#include "ui/tests/UiTestApp.h"

namespace printprompttest {

using printprompt::Position;
using printprompt::VariableRecord;
using printprompt::VariableRecordEx;

// Looks the entry points up by name, as a caller of the module would. The pointers stay null if
// the module did not load, which the first test below asserts before it calls through them.
struct Api {
  Api() {
    // The dialogs are widgets, and a QApplication has to exist before the first one is made.
    uitest::EnsureApp();
    module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / plat::ModuleFileName("PrintPrompt.dll"));
    if (!module) return;
    open = module->Get<decltype(open)>("PrintPrompt_OpenSession");
    pass = module->Get<decltype(pass)>("PrintPrompt_PassFormatCharacters");
    editEx = module->Get<decltype(editEx)>("PrintPrompt_EditDataFieldsEx");
    edit = module->Get<decltype(edit)>("PrintPrompt_EditDataFields");
    close = module->Get<decltype(close)>("PrintPrompt_CloseSession");
  }
  std::unique_ptr<plat::Module> module;
  void* (*open)(std::intptr_t, printprompt::Callback) = nullptr;
  int (*pass)(void*, char16_t, char16_t, char16_t, char16_t, char16_t, char16_t) = nullptr;
  int (*editEx)(void*, void*, Position*, const char16_t*, const char16_t*, const char16_t*, int, int, int,
                VariableRecordEx*) = nullptr;
  int (*edit)(void*, void*, Position*, const char16_t*, const char16_t*, const char16_t*, int, int, int,
              VariableRecord*) = nullptr;
  int (*close)(void*) = nullptr;
};

// Loaded on first use and shared by the tests, so the module is opened once and not during static
// initialisation.
Api& Loaded() {
  static Api api;
  return api;
}

// A template because both record types have the fields filled here. Zeroing first terminates the
// texts and clears the sort keys; the lengths are not checked, so each text must be shorter than
// its array.
template <class R>
void Put(R& r, const char16_t* prompt, const char16_t* value, const char16_t* mask = u"", int maxLength = 0) {
  std::memset(&r, 0, sizeof r);
  std::u16string p(prompt), v(value), m(mask);
  std::copy(p.begin(), p.end(), r.prompt);
  std::copy(v.begin(), v.end(), r.value);
  std::copy(m.begin(), m.end(), r.mask);
  r.maxLength = maxLength;
}

std::u16string Value(const VariableRecordEx& r) { return std::u16string(r.value); }

struct Call {
  std::int32_t index;
  bool hasText;
  std::u16string text;
};
// The callback is a plain function without captures, so what it hears is gathered in a global that
// Session empties at the start of a test.
std::vector<Call> g_calls;
std::intptr_t Record(std::intptr_t user, std::int32_t index, const char16_t* text) {
  EXPECT_EQ(user, 77);
  // The text is copied because the dialog passes a pointer into a local string. Null and empty
  // text are told apart by hasText, as null marks a record being entered.
  g_calls.push_back({index, text != nullptr, text ? std::u16string(text) : std::u16string()});
  return 1;
}

QDialog* OpenDialog() {
  // Visibility is checked as well as the name, so a dialog that is already closed is not picked
  // up.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "printprompt" && w->isVisible()) return static_cast<QDialog*>(w);
  return nullptr;
}

// Runs the prompt with `act` working on the open dialog; the dialog is cancelled if `act`
// leaves it open.
int WithDialog(std::function<void(QDialog*)> act, std::function<int()> call) {
  // Queued before the call, because the call blocks until the dialog closes; the timer then fires
  // inside the dialog's own event loop.
  QTimer::singleShot(0, [act] {
    QDialog* d = OpenDialog();
    if (!d) {
      ADD_FAILURE() << "no prompt dialog";
      return;
    }
    act(d);
    // A failed ASSERT in act returns from act alone. Without this reject the dialog would stay
    // open and the call would not come back.
    if (d->isVisible()) d->reject();
  });
  return call();
}

// Gives null when no child has that name and type, which the row count in the scrolling test
// relies on.
template <class T>
T* Child(QDialog* d, const char* name) {
  return d->findChild<T*>(name);
}

// Opens a session with the user value 77 that Record expects, and closes it in the destructor,
// also when an ASSERT leaves the test early.
struct Session {
  explicit Session(printprompt::Callback cb = nullptr) {
    g_calls.clear();
    handle = Loaded().open(77, cb);
  }
  ~Session() { Loaded().close(handle); }
  void* handle;
};

TEST(PrintPromptModule, BadHandlesGiveZeroFromEveryEntryPoint) {
  Api& api = Loaded();
  ASSERT_TRUE(api.module) << "PrintPrompt.so not in the program folder";
  ASSERT_TRUE(api.open && api.pass && api.editEx && api.edit && api.close);
  VariableRecordEx rec{};
  VariableRecord old{};
  // Runs the three calls that take a handle besides close. The count is 1 with a real record, so
  // the zero result has to come from the handle.
  auto all = [&](void* h) {
    EXPECT_EQ(api.pass(h, u'a', u'b', u'c', u'd', u'e', u'f'), 0);
    EXPECT_EQ(api.editEx(h, nullptr, nullptr, u"", u"", u"", 0, 0, 1, &rec), 0);
    EXPECT_EQ(api.edit(h, nullptr, nullptr, u"", u"", u"", 0, 0, 1, &old), 0);
  };
  all(nullptr);
  EXPECT_EQ(api.close(nullptr), 0);
  // A forged block with the right size and check word is no session.
  std::uint32_t forged[64] = {204, 0x123455AA};
  all(forged);
  EXPECT_EQ(api.close(forged), 0);
  // A real block whose size or check word was overwritten.
  void* h = api.open(0, nullptr);
  ASSERT_NE(h, nullptr);
  auto* words = static_cast<std::uint32_t*>(h);
  EXPECT_EQ(words[0], 204u);
  EXPECT_EQ(words[1], 0x123455AAu);
  // Flips the lowest bit of one word at a time, so 204 becomes 205, and restores it afterwards.
  // The restoring write needs the refused close to have left the block allocated.
  for (int field : {0, 1}) {
    const std::uint32_t kept = words[field];
    words[field] ^= 1;
    all(h);
    EXPECT_EQ(api.close(h), 0);
    words[field] = kept;
  }
  // The restored handle works again, which shows that the refused calls did not close the session.
  EXPECT_EQ(api.pass(h, u'a', u'b', u'c', u'd', u'e', u'f'), 1);
  EXPECT_EQ(api.close(h), 1);
  // After the real close the same handle value has to be refused everywhere, including by a second
  // close.
  all(h);
  EXPECT_EQ(api.close(h), 0);
}

TEST(PrintPrompt, TenVariablesInSixRowsScrollAndOkWaitsForTheLast) {
  Session s(&Record);
  std::vector<VariableRecordEx> recs(10);
  for (int i = 0; i < 10; ++i) {
    const std::u16string n = u"V" + std::u16string(1, char16_t(u'0' + i));
    Put(recs[std::size_t(i)], n.c_str(), n.c_str());
  }
  int rows = 0;
  // The flags start at the opposite of what is expected, so the test fails if the lambda does not
  // run.
  bool okAtStart = true, okAfterOne = true, okAtEnd = false;
  int scrollAfterEnter = -1;
  const int result = WithDialog(
      [&](QDialog* d) {
        // Ten names are tried although six rows should exist; a row for each record would show up
        // as a count of 10.
        for (int i = 0; i < 10; ++i)
          if (Child<QLineEdit>(d, QString("edit%1").arg(i).toUtf8().constData())) ++rows;
        auto* scroll = Child<QScrollBar>(d, "scroll");
        ASSERT_NE(scroll, nullptr);
        // 10 records less 6 rows leave the positions 0 to 4.
        EXPECT_EQ(scroll->maximum(), 4);
        auto* ok = Child<QPushButton>(d, "ok");
        okAtStart = ok->isEnabled();
        auto* last = Child<QLineEdit>(d, "edit5");
        last->setFocus();
        // Row 5 is the last row, so Enter scrolls by one instead of moving down; the same widget
        // then shows V6.
        QTest::keyClick(last, Qt::Key_Return);
        scrollAfterEnter = scroll->value();
        EXPECT_EQ(last->text(), "V6");
        okAfterOne = ok->isEnabled();
        // Three more presses go to positions 2, 3 and 4. Position 4 is the maximum, where row 5
        // shows record 9 and OK becomes enabled.
        for (int i = 0; i < 3; ++i) QTest::keyClick(last, Qt::Key_Return);
        okAtEnd = ok->isEnabled();
        EXPECT_EQ(last->text(), "V9");
        last->setText("nine");
        QTest::keyClick(last, Qt::Key_Return);  // the last row at the end: OK
      },
      [&] { return Loaded().editEx(s.handle, nullptr, nullptr, u"Prompt", u"OK", u"Cancel", 0, 6, 10, recs.data()); });
  EXPECT_EQ(rows, 6);
  EXPECT_FALSE(okAtStart);
  EXPECT_EQ(scrollAfterEnter, 1);
  EXPECT_FALSE(okAfterOne);
  EXPECT_TRUE(okAtEnd);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Value(recs[9]), u"nine");
  EXPECT_EQ(Value(recs[0]), u"V0");
  // The callback heard record 0 announced first, then the row texts on Enter with the next
  // record announced.
  ASSERT_GE(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[0].index, 0);
  EXPECT_FALSE(g_calls[0].hasText);
  EXPECT_EQ(g_calls[1].index, 5);
  EXPECT_EQ(g_calls[1].text, u"V5");
  EXPECT_EQ(g_calls[2].index, 6);
  EXPECT_FALSE(g_calls[2].hasText);
  // The final Enter announces record 9 with its text. The announcement of record 10 is dropped as
  // out of range, so this call stays the last one.
  EXPECT_EQ(g_calls.back().index, 9);
  EXPECT_EQ(g_calls.back().text, u"nine");
}

// Dragging the thumb shows the rows at the drag position at once, but only the position the
// thumb is let go at counts: a drag through the end and back leaves OK disabled.
TEST(PrintPrompt, DraggingTheThumbFillsTheRowsAndOnlyTheReleaseMoves) {
  Session s;
  std::vector<VariableRecordEx> recs(10);
  for (int i = 0; i < 10; ++i) {
    const std::u16string n = u"V" + std::u16string(1, char16_t(u'0' + i));
    Put(recs[std::size_t(i)], n.c_str(), n.c_str());
  }
  QString firstWhileAtEnd, firstAfterBack, firstAfterEnd;
  int valueWhileDragging = -1, valueAfterBack = -1;
  bool okWhileAtEnd = true, okAfterBack = true, okAfterEnd = false;
  const int result = WithDialog(
      [&](QDialog* d) {
        auto* scroll = Child<QScrollBar>(d, "scroll");
        ASSERT_NE(scroll, nullptr);
        auto* ok = Child<QPushButton>(d, "ok");
        auto* first = Child<QLineEdit>(d, "edit0");
        // Typed at position 0 and then scrolled away, to show that the drag stores the rows before
        // it refills them.
        first->setText("typed");
        scroll->setSliderDown(true);
        // With tracking off this emits sliderMoved but leaves value() at 0, so the rows change
        // while OK stays disabled.
        scroll->setSliderPosition(4);
        firstWhileAtEnd = first->text();
        valueWhileDragging = scroll->value();
        okWhileAtEnd = ok->isEnabled();
        scroll->setSliderPosition(2);
        // The release sets the value to 2. The rows are there already, and 2 is not the maximum of
        // 4, so OK stays disabled.
        scroll->setSliderDown(false);
        firstAfterBack = first->text();
        valueAfterBack = scroll->value();
        okAfterBack = ok->isEnabled();
        scroll->setSliderDown(true);
        scroll->setSliderPosition(4);
        // This time the thumb is let go at 4, which is the maximum, and that enables OK.
        scroll->setSliderDown(false);
        firstAfterEnd = first->text();
        okAfterEnd = ok->isEnabled();
        ok->click();
      },
      [&] { return Loaded().editEx(s.handle, nullptr, nullptr, u"Prompt", u"OK", u"Cancel", 0, 6, 10, recs.data()); });
  EXPECT_EQ(firstWhileAtEnd, "V4");
  EXPECT_EQ(valueWhileDragging, 0);
  EXPECT_FALSE(okWhileAtEnd);
  EXPECT_EQ(firstAfterBack, "V2");
  EXPECT_EQ(valueAfterBack, 2);
  EXPECT_FALSE(okAfterBack);
  EXPECT_EQ(firstAfterEnd, "V4");
  EXPECT_TRUE(okAfterEnd);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Value(recs[0]), u"typed");  // read back before the rows moved on
}

// Record 0 has a mask and record 1 has none, so one dialog shows both kinds of input.
TEST(PrintPrompt, MaskedRowsGetTheFieldControlWithTheSessionsFormatCharacters) {
  Session s;
  ASSERT_EQ(Loaded().pass(s.handle, u'_', u'\\', u'|', u'~', u'#', u'\u00A4'), 1);
  std::vector<VariableRecordEx> recs(2);
  Put(recs[0], u"Code", u"", u"##-##");
  Put(recs[1], u"Name", u"abc");
  std::u16string shown;
  int plainLimit = 0;
  const int result = WithDialog(
      [&](QDialog* d) {
        auto* mask = Child<fieldctl::LabFieldControl>(d, "mask0");
        ASSERT_NE(mask, nullptr);
        // Both widgets exist in the row at the same place, so the test checks that exactly one of
        // them is shown.
        EXPECT_TRUE(mask->isVisible());
        EXPECT_FALSE(Child<QLineEdit>(d, "edit0")->isVisible());
        shown = mask->text();
        mask->setFocus();
        // Four digits typed over the initial 00-00 give 12-34; the dash belongs to the mask and is
        // not typed.
        QTest::keyClicks(mask, "1234");
        plainLimit = Child<QLineEdit>(d, "edit1")->maxLength();
        Child<QPushButton>(d, "ok")->click();
      },
      [&] { return Loaded().editEx(s.handle, nullptr, nullptr, u"", u"OK", u"Cancel", 0, 0, 2, recs.data()); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shown, u"00-00");
  EXPECT_EQ(Value(recs[0]), u"12-34");
  // Put leaves maxLength at 0, and the plain edit then takes the default limit of 200.
  EXPECT_EQ(plainLimit, 200);
}

// Shown by prompt, the records appear in the order 1, 2, 0. A comparison by character code would
// put alpha last, so the prompts also show that the system's word order is used.
TEST(PrintPrompt, SortedDisplayOkInCallersOrderCancelLeavesRecordsAsTheyWere) {
  Session s;
  std::vector<VariableRecordEx> recs(3);
  Put(recs[0], u"Charlie", u"c");
  Put(recs[1], u"alpha", u"a");
  Put(recs[2], u"Bravo", u"b");
  // A value the module would not write itself: it must still be there after Cancel, while OK
  // replaces it with the caller's index.
  for (auto& r : recs) r.index = -5;
  const std::vector<VariableRecordEx> before = recs;
  std::vector<QString> prompts;
  int result = WithDialog(
      [&](QDialog* d) {
        for (int i = 0; i < 3; ++i)
          prompts.push_back(d->findChild<QWidget*>(QString("prompt%1").arg(i))->property("text").toString());
        Child<QLineEdit>(d, "edit0")->setText("changed");
        Child<QPushButton>(d, "cancel")->click();
      },
      [&] { return Loaded().editEx(s.handle, nullptr, nullptr, u"", u"OK", u"Cancel", 2, 0, 3, recs.data()); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(prompts, (std::vector<QString>{"alpha", "Bravo", "Charlie"}));
  // Compares whole records, so a change to any field after Cancel would be noticed, not just one
  // to the value.
  EXPECT_EQ(std::memcmp(recs.data(), before.data(), sizeof(VariableRecordEx) * 3), 0);
  result = WithDialog(
      [&](QDialog* d) {
        // Row 0 shows record 1 and row 2 shows record 0, so the texts must come back crossed over:
        // C! in record 0 and A! in record 1.
        Child<QLineEdit>(d, "edit0")->setText("A!");
        Child<QLineEdit>(d, "edit2")->setText("C!");
        Child<QPushButton>(d, "ok")->click();
      },
      [&] { return Loaded().editEx(s.handle, nullptr, nullptr, u"", u"OK", u"Cancel", 2, 0, 3, recs.data()); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Value(recs[0]), u"C!");
  EXPECT_EQ(Value(recs[1]), u"A!");
  EXPECT_EQ(Value(recs[2]), u"b");
  EXPECT_EQ(std::u16string(recs[0].prompt), u"Charlie");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(recs[std::size_t(i)].index, i);
}

TEST(PrintPrompt, OlderRecordsTakeTheValuesBackAfterOk) {
  Session s;
  std::vector<VariableRecord> recs(2);
  Put(recs[0], u"One", u"1");
  Put(recs[1], u"Two", u"2");
  // The other record keeps key 0 and sorts before 9, so edit0 belongs to recs[1] and its text must
  // return there.
  recs[0].sortKey1 = 9;  // sorted by keys: "Two" shows first
  const int result = WithDialog(
      [&](QDialog* d) {
        Child<QLineEdit>(d, "edit0")->setText("two");
        Child<QPushButton>(d, "ok")->click();
      },
      [&] { return Loaded().edit(s.handle, nullptr, nullptr, u"", u"OK", u"Cancel", 1, 0, 2, recs.data()); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(std::u16string(recs[0].value), u"1");
  EXPECT_EQ(std::u16string(recs[1].value), u"two");
}

TEST(PrintPrompt, PositionOffEveryScreenIsIgnoredAndNarrowDialogsWidened) {
  Session s;
  std::vector<VariableRecordEx> recs(1);
  // A one-character prompt and mask ask for far less than the minimum width, so the 400 checked
  // below comes from the widening.
  Put(recs[0], u"A", u"", u"^");
  const QRect virt = QGuiApplication::primaryScreen()->virtualGeometry();
  struct Case {
    Position stored;
    bool keep;
  };
  // The first corner lies 5000 pixels beyond the desktop, so the dialog there overlaps nothing and
  // is centred; the second lies inside and is kept.
  const Case cases[] = {{{virt.right() + 5000, virt.bottom() + 5000}, false}, {{virt.left() + 10, virt.top() + 20}, true}};
  for (const Case& k : cases) {
    // A copy, because the call writes the final corner back and k.stored is still needed for the
    // comparison.
    Position position = k.stored;
    QRect frame;
    int width = 0;
    WithDialog(
        [&](QDialog* d) {
          frame = d->frameGeometry();
          width = d->width();
          Child<QPushButton>(d, "ok")->click();
        },
        [&] { return Loaded().editEx(s.handle, nullptr, &position, u"", u"OK", u"Cancel", 0, 0, 1, recs.data()); });
    EXPECT_GE(width, 400);
    if (k.keep) {
      EXPECT_EQ(frame.topLeft(), QPoint(k.stored.x, k.stored.y));
    } else {
      // Two pixels are allowed for the rounding when an odd and an even size are centred on each
      // other.
      EXPECT_LE(std::abs(frame.center().x() - virt.center().x()), 2);
      EXPECT_TRUE(virt.intersects(frame));
    }
    // The dialog's corner is stored for the next time.
    EXPECT_TRUE(virt.contains(QPoint(position.x, position.y)));
  }
}

TEST(PrintPrompt, ShiftTabAnnouncesThePreviousRecordAndScrollsUp) {
  Session s(&Record);
  std::vector<VariableRecordEx> recs(4);
  for (int i = 0; i < 4; ++i) Put(recs[std::size_t(i)], u"P", std::u16string(1, char16_t(u'a' + i)).c_str());
  int scrollBack = -1;
  WithDialog(
      [&](QDialog* d) {
        auto* scroll = Child<QScrollBar>(d, "scroll");
        ASSERT_NE(scroll, nullptr);
        // Position 2 is the end for 4 records in 2 rows, so row 0 now shows record 2 with the
        // value c.
        scroll->setValue(2);
        // Drops the announcement made on opening, so that what remains comes from the key press
        // alone.
        g_calls.clear();
        auto* first = Child<QLineEdit>(d, "edit0");
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
        scrollBack = scroll->value();
      },
      [&] { return Loaded().editEx(s.handle, nullptr, nullptr, u"", u"OK", u"Cancel", 0, 2, 4, recs.data()); });
  // Leaving record 2 upwards scrolls to 1; the callback hears record 2 with its text first and
  // then record 1 without text.
  EXPECT_EQ(scrollBack, 1);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].index, 2);
  EXPECT_EQ(g_calls[0].text, u"c");
  EXPECT_EQ(g_calls[1].index, 1);
  EXPECT_FALSE(g_calls[1].hasText);
}

}  // namespace printprompttest
