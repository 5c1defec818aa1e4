// The connection name dialog on the offscreen platform.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/settings/ConnectionFileStore.h"
#include "modules/dblink/ui/NewConnectionNameDialog.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "testsupport/TempFolder.h"

namespace {

using dblink::NewConnectionNameDialog;

// Members are built in order and destroyed in reverse, so the folder exists before the session is
// made on its path and outlives the session.
struct NameDialog : ::testing::Test {
  testsupport::TempFolder folder;
  std::shared_ptr<DbConSession> session = dialogtest::MakeSession(folder.path());
};

TEST_F(NameDialog, EmptyNameKeepsOkDisabledAndTypedNameEnablesIt) {
  NewConnectionNameDialog dialog(*session, {"Shop"});
  dialog.Prepare();
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  QTest::keyClicks(dialog.NameEdit(), "Stock");
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  dialog.NameEdit()->clear();
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  EXPECT_FALSE(dialog.windowTitle().isEmpty());
}

// The mode and the name are set before Prepare, which copies the name into the edit. "SHOP" still
// counts as unchanged; "Shop 2" is a new name.
TEST_F(NameDialog, CopyModeRefusesTheUnchangedNameInAnyCase) {
  NewConnectionNameDialog dialog(*session, {"Shop"});
  dialog.copyMode = true;
  dialog.name = u"Shop";
  dialog.Prepare();
  EXPECT_EQ(dialog.NameEdit()->text(), "Shop");
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  dialog.NameEdit()->setText("SHOP");
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  dialog.NameEdit()->setText("Shop 2");
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
}

// Outside copy mode a listed name does not disable OK. It is refused only on the click, without
// regard to case: "sHOP" collides with "Shop".
TEST_F(NameDialog, ListedNameInAnotherCaseIsRefusedAndTheDialogStaysOpen) {
  NewConnectionNameDialog dialog(*session, {"Alpha", "Shop"});
  dialog.Prepare();
  dialog.show();
  dialog.NameEdit()->setText("sHOP");
  {
    dialogtest::MessageBoxes boxes;
    dialog.OkButton()->click();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              QString::fromStdU16String(dialogtest::Text(*session, dblinktext::IDS_CONNECTIONNAMEEXISTS)));
  }
  EXPECT_TRUE(dialog.isVisible());
  // A result of 0 and an empty name show that the refused click neither closed the dialog nor
  // stored anything. The name is handed over only on acceptance, as "Shop2" is below.
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_TRUE(dialog.name.empty());
  EXPECT_EQ(dialog.NameEdit()->text(), "sHOP");
  dialog.NameEdit()->setText("Shop2");
  dialog.OkButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.name, u"Shop2");
}

TEST_F(NameDialog, AHundredAndFirstCharacterCannotBeTyped) {
  NewConnectionNameDialog dialog(*session, {});
  dialog.Prepare();
  QTest::keyClicks(dialog.NameEdit(), QString(101, 'x'));
  EXPECT_EQ(dialog.NameEdit()->text().size(), 100);
}

TEST_F(NameDialog, NamesThatLeaveTheConnectionFolderAreRefused) {
  NewConnectionNameDialog dialog(*session, {});
  dialog.Prepare();
  // The button and IsConnectionName must agree on each name. Two dots in a row are refused even
  // inside a name, as in "x..y", while the single dot of "v1.2" passes below.
  for (const char* bad : {"a/b", "a\\b", "..", "x..y", "tab\there", "bell\x07"}) {
    dialog.NameEdit()->setText(QString::fromUtf8(bad));
    EXPECT_FALSE(dialog.OkButton()->isEnabled()) << bad;
    EXPECT_FALSE(IsConnectionName(dialog.NameEdit()->text().toStdU16String())) << bad;
  }
  // The last name is UTF-8 for a word with a u umlaut, so letters outside ASCII are allowed. The
  // hex escape ends before the n, which is no hex digit.
  for (const char* good : {"Shop", "Stock 2024", "v1.2", "Gr\xc3\xbcn"}) {
    dialog.NameEdit()->setText(QString::fromUtf8(good));
    EXPECT_TRUE(dialog.OkButton()->isEnabled()) << good;
  }
}

}  // namespace
