// The EPC panel under QTest, inside a small host page that plays the designer's RFID page
// with its data edit 8177 as the placeholder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <string>
#include <vector>

#include "modules/drivertools/tagencoder/TagEncoder.h"
#include "platform/module/Module.h"
#include "testsupport/TestPaths.h"
#include "ui/tests/UiTestApp.h"

namespace {

// The host's language texts: text id 0 has one, the others none.
int HostTexts(std::int32_t id, char16_t* buffer, std::int32_t size, std::intptr_t user) {
  ++*reinterpret_cast<int*>(user);
  const std::u16string text = id == 0 ? u"Scheme (host)" : u"";
  std::u16string cut = text.substr(0, std::size_t(size - 1));
  std::memcpy(buffer, cut.c_str(), (cut.size() + 1) * sizeof(char16_t));
  return int(cut.size());
}

constexpr int kPlaceholder = 8177;

struct Page {
  Page() {
    page.resize(800, 400);
    edit = new QLineEdit(&page);
    edit->setProperty("controlId", kPlaceholder);
    edit->setGeometry(20, 30, 700, 300);
    other = new QLineEdit(&page);
    other->setProperty("controlId", 8178);
    page.show();
    std::memset(&host, 0, sizeof host);
    host.tagData = text;
    session = EPC_OpenSession(HostTexts, reinterpret_cast<std::intptr_t>(&asked));
  }
  ~Page() { EPC_CloseSession(session); }

  void SetHex(const std::string& hex) {
    std::memset(text, 0, sizeof text);
    std::memcpy(text, hex.c_str(), hex.size());
  }
  int Activate(int capacity) { return EPC_Activate(session, &page, capacity, kPlaceholder, &host, 0); }
  template <class W>
  W* Control(int id) const {
    for (W* w : page.findChildren<W*>())
      if (w->property("controlId").toInt() == id && static_cast<QWidget*>(w) != edit) return w;
    return nullptr;
  }
  std::vector<std::string> Schemes() const {
    std::vector<std::string> names;
    QComboBox* box = Control<QComboBox>(1006);
    for (int i = 0; box && i < box->count(); ++i) names.push_back(box->itemText(i).toStdString());
    return names;
  }
  QWidget* Panel() const { return Control<QWidget>(1000) ? Control<QLabel>(1000)->parentWidget() : nullptr; }
  std::uint8_t Flags() const { return host.record[kEpcHostFlagsOffset]; }
  void Type(int id, const char* keys) {
    QLineEdit* e = Control<QLineEdit>(id);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, keys);
  }

  bool appMade = (uitest::EnsureApp(), true);  // before the first widget
  QWidget page;
  QLineEdit* edit = nullptr;
  QLineEdit* other = nullptr;
  EPC_HOSTDATA host;
  char text[64] = {};  // the tag data the host holds: none until a test sets it
  int asked = 0;
  EPC_HANDLE session = nullptr;
};

TEST(EpcDialog, SchemesListedByCapacity) {
  const std::vector<std::string> of96 = {"GID-96", "SGTIN-96", "SSCC-96", "SGLN-96", "GRAI-96", "GIAI-96", "DoD-96"};
  const std::vector<std::string> all = {"GID-96",  "SGTIN-96", "SGTIN-198", "SSCC-96",  "SGLN-96", "SGLN-195",
                                        "GRAI-96", "GRAI-170", "GIAI-96",   "GIAI-202", "DoD-96"};
  struct Case {
    int capacity;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {96, of96},
      {170, {"GID-96", "SGTIN-96", "SSCC-96", "SGLN-96", "GRAI-96", "GRAI-170", "GIAI-96", "DoD-96"}},
      {202, all},
      {512, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    Page p;
    ASSERT_EQ(p.Activate(c.capacity), 0);
    EXPECT_EQ(p.Schemes(), c.names);
  }
  // No scheme fits a tag of 64 bits: nothing is shown.
  Page p;
  EXPECT_EQ(p.Activate(64), kEpcCannotShow);
  EXPECT_TRUE(p.edit->isVisible());
}

TEST(EpcDialog, EmptyHostTextOpensOnGid96AndWritesItAtOnce) {
  Page p;
  ASSERT_EQ(p.Activate(96), 0);
  EXPECT_EQ(p.Control<QComboBox>(1006)->currentText().toStdString(), "GID-96");
  EXPECT_EQ(p.Control<QLineEdit>(1010)->text().toStdString(), "000000000");
  EXPECT_EQ(p.Control<QLineEdit>(1011)->text().toStdString(), "00000000");
  EXPECT_EQ(p.Control<QLineEdit>(1012)->text().toStdString(), "00000000000");
  EXPECT_EQ(std::string(p.text), "35" + std::string(22, '0'));
  // Placed over the placeholder, which is hidden while the panel shows.
  ASSERT_NE(p.Panel(), nullptr);
  EXPECT_EQ(p.Panel()->geometry(), p.edit->geometry());
  EXPECT_FALSE(p.edit->isVisible());
  EXPECT_TRUE(p.Panel()->isVisible());
  // GID-96 has neither filter nor partition; its bit widths show.
  EXPECT_FALSE(p.Control<QComboBox>(1007)->isVisible());
  EXPECT_FALSE(p.Control<QComboBox>(1009)->isVisible());
  EXPECT_EQ(p.Control<QLineEdit>(1022)->text().toStdString(), "28");
  EXPECT_EQ(p.Control<QLineEdit>(1036)->text().toStdString(), "268435455");
  // Host texts replace the panel's own; an empty answer keeps its own.
  EXPECT_EQ(p.Control<QLabel>(1000)->text().toStdString(), "Scheme (host)");
  EXPECT_EQ(p.Control<QLabel>(1001)->text().toStdString(), "Filter");
  EXPECT_EQ(p.asked, 6);
}

TEST(EpcDialog, OpensOnTheHostsTagData) {
  Page p;
  p.SetHex("3074257BF7194E4000001A85");
  p.host.record[kEpcHostFlagsOffset] = 16;
  ASSERT_EQ(p.Activate(96), 0);
  EXPECT_EQ(p.Control<QComboBox>(1006)->currentText().toStdString(), "SGTIN-96");
  EXPECT_EQ(p.Control<QComboBox>(1007)->currentText().toStdString(), "Single Shipping/Consumer Trade Item");
  EXPECT_EQ(p.Control<QComboBox>(1009)->currentText().toStdString(), "5");
  EXPECT_EQ(p.Control<QLineEdit>(1010)->text().toStdString(), "0614141");
  EXPECT_EQ(p.Control<QLineEdit>(1011)->text().toStdString(), "812345");
  EXPECT_EQ(p.Control<QLineEdit>(1012)->text().toStdString(), "000000006789");
  EXPECT_TRUE(p.Control<QCheckBox>(1028)->isChecked());
  EXPECT_EQ(std::string(p.text), "3074257BF7194E4000001A85");
  EXPECT_EQ(p.Flags(), 16);
}

TEST(EpcDialog, LetterInPrefixShowsMarkAndKeepsHex) {
  Page p;
  p.SetHex("3074257BF7194E4000001A85");
  ASSERT_EQ(p.Activate(96), 0);
  p.Type(1010, "A");
  EXPECT_EQ(p.Control<QLabel>(1035)->text().toStdString(), "!");
  EXPECT_EQ(p.Control<QLabel>(1037)->text().toStdString(), "");
  EXPECT_EQ(EPC_GetSettingFromControls(p.session, &p.host), kEpcInvalid);
  EXPECT_EQ(std::string(p.text), "3074257BF7194E4000001A85");
  // Typed right again, the mark goes and the host gets the data.
  p.Type(1010, "0614141");
  EXPECT_EQ(p.Control<QLabel>(1035)->text().toStdString(), "");
  p.Type(1012, "42");
  EXPECT_EQ(EPC_GetSettingFromControls(p.session, &p.host), 0);
  EXPECT_EQ(std::string(p.text), "3074257BF7194E400000002A");
  // Another block becomes the panel's target: it gets the data, and later edits go there.
  EPC_HOSTDATA other;
  char otherText[64] = {};
  std::memset(&other, 0, sizeof other);
  other.tagData = otherText;
  EXPECT_EQ(EPC_GetSettingFromControls(p.session, &other), 0);
  EXPECT_EQ(std::string(otherText), "3074257BF7194E400000002A");
  p.Type(1012, "43");
  EXPECT_EQ(std::string(otherText), "3074257BF7194E400000002B");
  EXPECT_EQ(std::string(p.text), "3074257BF7194E400000002A");
}

TEST(EpcDialog, OneVariablePartAtATime) {
  Page p;
  p.SetHex("3074257BF7194E4000001A85");
  ASSERT_EQ(p.Activate(96), 0);
  QCheckBox* first = p.Control<QCheckBox>(1026);
  QCheckBox* second = p.Control<QCheckBox>(1027);
  QTest::keyClick(first, Qt::Key_Space);
  EXPECT_TRUE(first->isChecked());
  EXPECT_EQ(p.Flags(), 4);
  QTest::keyClick(second, Qt::Key_Space);
  EXPECT_FALSE(first->isChecked());
  EXPECT_TRUE(second->isChecked());
  EXPECT_EQ(p.Flags(), 8);
  // Clearing a box changes the flags only at the next encode.
  QTest::keyClick(second, Qt::Key_Space);
  EXPECT_EQ(p.Flags(), 8);
  EXPECT_EQ(EPC_GetSettingFromControls(p.session, &p.host), 0);
  EXPECT_EQ(p.Flags(), 0);
}

TEST(EpcDialog, ActivationAndDeactivation) {
  Page p;
  EXPECT_EQ(EPC_Deactivate(p.session), kEpcNotShown);
  EXPECT_EQ(EPC_GetSettingFromControls(p.session, &p.host), kEpcNotShown);
  EXPECT_EQ(EPC_ScreenMergeVariableData(p.session, u"1"), kEpcNotShown);
  ASSERT_EQ(p.Activate(96), 0);
  QWidget* panel = p.Panel();
  const std::string hex = p.text;
  p.Type(1012, "5");
  const std::string typed = p.text;
  EXPECT_NE(typed, hex);
  // A second activation changes nothing: the same panel with what the user typed.
  EXPECT_EQ(p.Activate(202), 0);
  EXPECT_EQ(p.Panel(), panel);
  EXPECT_EQ(p.Control<QLineEdit>(1012)->text().toStdString(), "5");
  EXPECT_EQ(std::string(p.text), typed);
  EXPECT_EQ(p.Schemes().size(), 7u);
  EXPECT_EQ(EPC_Deactivate(p.session), 0);
  EXPECT_EQ(p.Control<QComboBox>(1006), nullptr);
  EXPECT_TRUE(p.edit->isVisible());
  EXPECT_EQ(EPC_Deactivate(p.session), kEpcNotShown);
  // Refused activations: no parent, no placeholder id, an id no control has, no host block.
  EXPECT_EQ(EPC_Activate(p.session, nullptr, 96, kPlaceholder, &p.host, 0), kEpcCannotShow);
  EXPECT_EQ(EPC_Activate(p.session, &p.page, 96, 0, &p.host, 0), kEpcCannotShow);
  EXPECT_EQ(EPC_Activate(p.session, &p.page, 96, 4711, &p.host, 0), kEpcCannotShow);
  EXPECT_EQ(EPC_Activate(p.session, &p.page, 96, kPlaceholder, nullptr, 0), kEpcCannotShow);
  EXPECT_TRUE(p.edit->isVisible());
  // Without a text callback nothing can be shown.
  EPC_HANDLE bare = EPC_OpenSession(nullptr, 0);
  EXPECT_EQ(EPC_Activate(bare, &p.page, 96, kPlaceholder, &p.host, 0), kEpcCannotShow);
  EXPECT_EQ(EPC_CloseSession(bare), 0);
  // Activated again, it reads the host's text afresh.
  p.SetHex("3074257BF7194E4000001A85");
  ASSERT_EQ(p.Activate(96), 0);
  EXPECT_EQ(p.Control<QLineEdit>(1010)->text().toStdString(), "0614141");
}

TEST(EpcDialog, SchemeChangeKeepsTheReferenceFields) {
  Page p;
  // SGTIN-96 in partition 0.
  p.SetHex("3000000000000000000000000");
  ASSERT_EQ(p.Activate(202), 0);
  p.Type(1010, "614141");
  p.Type(1011, "7");
  QComboBox* schemes = p.Control<QComboBox>(1006);
  schemes->setCurrentIndex(schemes->findText("SGTIN-198"));
  EXPECT_EQ(p.Control<QLineEdit>(1010)->text().toStdString(), "000000614141");
  EXPECT_EQ(p.Control<QLineEdit>(1011)->text().toStdString(), "7");
  EXPECT_EQ(p.Control<QLineEdit>(1024)->text().toStdString(), "140");
  EXPECT_TRUE(p.Control<QLineEdit>(1040)->text().isEmpty());  // a character serial has no maximum
  EXPECT_EQ(std::string(p.text).substr(0, 2), "36");
  EXPECT_EQ(std::string(p.text).size(), 50u);
  // To SSCC-96: no serial, so its controls hide and its box clears.
  schemes->setCurrentIndex(schemes->findText("SSCC-96"));
  EXPECT_FALSE(p.Control<QLineEdit>(1012)->isVisible());
  EXPECT_FALSE(p.Control<QCheckBox>(1028)->isVisible());
  // A partition change re-reads the fields in the new layout.
  QComboBox* partitions = p.Control<QComboBox>(1009);
  partitions->setCurrentIndex(partitions->findText("6"));
  EXPECT_EQ(p.Control<QLineEdit>(1010)->maxLength(), 6);
  EXPECT_EQ(p.Control<QLineEdit>(1022)->text().toStdString(), "20");
  EXPECT_EQ(p.Control<QLineEdit>(1023)->text().toStdString(), "38");
}

TEST(EpcDialog, ScreenMergeIntoTheVariablePart) {
  Page p;
  p.SetHex("3074257BF7194E4000000000");
  p.host.record[kEpcHostFlagsOffset] = 16;
  ASSERT_EQ(p.Activate(96), 0);
  EXPECT_EQ(EPC_ScreenMergeVariableData(p.session, u"042"), 0);
  EXPECT_EQ(p.Control<QLineEdit>(1012)->text().toStdString(), "000000000042");
  EXPECT_EQ(std::string(p.text), "3074257BF7194E400000002A");
  EXPECT_EQ(EPC_ScreenMergeVariableData(p.session, u""), kEpcNotMerged);
  EXPECT_EQ(EPC_ScreenMergeVariableData(p.session, u"4x"), kEpcNotMerged);
  EXPECT_EQ(p.Control<QLabel>(1038)->text().toStdString(), "!");
  EXPECT_EQ(std::string(p.text), "3074257BF7194E400000002A");
  // A shorter edit text is taken as its number.
  p.Type(1012, "5");
  EXPECT_EQ(EPC_ScreenMergeVariableData(p.session, u"7"), 0);
  EXPECT_EQ(p.Control<QLineEdit>(1012)->text().toStdString(), "000000000007");
  // A character serial has no maximum: the text replaces the edit's text.
  EXPECT_EQ(EPC_Deactivate(p.session), 0);
  ASSERT_EQ(p.Activate(202), 0);
  QComboBox* schemes = p.Control<QComboBox>(1006);
  schemes->setCurrentIndex(schemes->findText("SGTIN-198"));
  ASSERT_TRUE(p.Control<QCheckBox>(1028)->isChecked());  // the host's flags still mark the serial
  ASSERT_EQ(p.Flags(), 16);
  EXPECT_EQ(EPC_ScreenMergeVariableData(p.session, u"LOT7"), 0);
  EXPECT_EQ(p.Control<QLineEdit>(1012)->text().toStdString(), "LOT7");
  EXPECT_EQ(std::string(p.text).substr(0, 2), "36");
  EXPECT_EQ(std::string(p.text).size(), 50u);
  EXPECT_EQ(p.Flags(), 16);
}

TEST(EpcDialog, ForgedAndClosedHandlesAreRefused) {
  Page p;
  // A block that looks like a session but is not one the module handed out.
  struct {
    std::uint32_t check;
    void* memory;
    void* app;
  } forged{0x55AA55AA, nullptr, nullptr}, wrong{0x12345678, nullptr, nullptr};
  EPC_HANDLE closed = EPC_OpenSession(HostTexts, 0);
  ASSERT_EQ(EPC_CloseSession(closed), 0);
  for (EPC_HANDLE h : {static_cast<EPC_HANDLE>(&forged), static_cast<EPC_HANDLE>(&wrong), closed,
                       static_cast<EPC_HANDLE>(nullptr)}) {
    EXPECT_EQ(EPC_CloseSession(h), kEpcBadHandle);
    EXPECT_EQ(EPC_Activate(h, &p.page, 96, kPlaceholder, &p.host, 0), kEpcBadHandle);
    EXPECT_EQ(EPC_Deactivate(h), kEpcBadHandle);
    EXPECT_EQ(EPC_GetSettingFromControls(h, &p.host), kEpcBadHandle);
    EXPECT_EQ(EPC_MergeVariableData(h, &p.host, u"1"), kEpcBadHandle);
    EXPECT_EQ(EPC_ScreenMergeVariableData(h, u"1"), kEpcBadHandle);
  }
  EXPECT_TRUE(p.edit->isVisible());
}

TEST(EpcDialog, TheBuiltModuleBindsByName) {
  uitest::EnsureApp();
  auto bound = plat::OpenWithSymbols(testsupport::BinDir() + "/TagEncoder.so",
                                     {"EPC_OpenSession", "EPC_CloseSession", "EPC_Activate", "EPC_Deactivate",
                                      "EPC_GetSettingFromControls", "EPC_MergeVariableData",
                                      "EPC_ScreenMergeVariableData"});
  ASSERT_TRUE(bound);
  auto open = reinterpret_cast<decltype(&EPC_OpenSession)>(bound->symbols[0]);
  auto close = reinterpret_cast<decltype(&EPC_CloseSession)>(bound->symbols[1]);
  auto activate = reinterpret_cast<decltype(&EPC_Activate)>(bound->symbols[2]);
  auto deactivate = reinterpret_cast<decltype(&EPC_Deactivate)>(bound->symbols[3]);
  Page p;
  EPC_HANDLE h = open(HostTexts, reinterpret_cast<std::intptr_t>(&p.asked));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(activate(h, &p.page, 96, kPlaceholder, &p.host, 0), 0);
  EXPECT_EQ(std::string(p.text), "35" + std::string(22, '0'));
  EXPECT_FALSE(p.edit->isVisible());
  EXPECT_EQ(deactivate(h), 0);
  EXPECT_TRUE(p.edit->isVisible());
  EXPECT_EQ(close(h), 0);
  // Sessions of the module and of this program are apart.
  EXPECT_EQ(close(p.session), kEpcBadHandle);
}

}  // namespace
