// The designer's barcode menus as the receipt driver leaves them: what the printer cannot do
// greyed, by the field's barcode type.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PrinterDrivers/drvreceipt/tests/ReceiptDriverFixture.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"

namespace receiptmenustest {

struct MenuState {
  std::vector<int> greyed, checked;
};
MenuState Read(const DriverMenuValues& menu) {
  MenuState s;
  for (const auto& item : menu.items) {
    if (!item.enabled) s.greyed.push_back(item.id);
    if (item.checked) s.checked.push_back(item.id);
  }
  return s;
}
std::vector<int> Range(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(ReceiptDriverTest, TheBarcodeMenuByTheFieldsType) {
  const std::vector<int> always = {105, 106, 107, 111, 112, 116, 117, 118, 119, 120, 121, 122};
  struct Case {
    int type;
    std::vector<int> greyed, checked;
  } cases[] = {
      {bartype::Codabar, Join(always, {200, 202}), {201}},
      {bartype::Interleaved25, Join(always, {200, 202}), {201}},
      {bartype::Ean13, always, {200, 202}},  // the items stay as the host set them
  };
  Params(u"tm90");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    tagOLD_LABEL_BARCODE record{};
    record.barType = std::uint16_t(c.type);
    EXPECT_EQ(Function(subcode::BarcodeRecord, reinterpret_cast<PrnWord>(&record)), 1);
    DriverMenuValues menu;
    for (int id = 100; id <= 210; ++id) menu.Append(id, u"item");
    for (int id : {200, 202}) menu.Check(id, true);
    EXPECT_EQ(Function(subcode::BarcodeMenu, DriverWindowWord(static_cast<IDriverMenu*>(&menu))), 0);
    const MenuState s = Read(menu);
    std::vector<int> greyed = c.greyed;
    std::sort(greyed.begin(), greyed.end());
    EXPECT_EQ(s.greyed, greyed);
    EXPECT_EQ(s.checked, c.checked);
  }
}

TEST_F(ReceiptDriverTest, TheWidthMenuByTheFieldsType) {
  const std::vector<int> printable = Join({301}, Range(307, 340));
  struct Case {
    int type;
    std::vector<int> greyed;
  } cases[] = {
      {bartype::Codabar, printable},        {bartype::Code128, printable},
      {bartype::Itf14, printable},          {bartype::Industrial25, Range(301, 340)},
      {bartype::Reserved, Range(301, 340)}, {bartype::AddOn5, Range(301, 340)},
      {bartype::Ean128, Range(301, 340)},   {bartype::Msi, Range(301, 340)},
  };
  Params(u"tm90");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    DriverMenuValues menu;
    for (int id = 300; id <= 341; ++id) menu.Append(id, u"item");
    PRNIO_MENUVALUE record{DriverWindowWord(static_cast<IDriverMenu*>(&menu)), PrnWord(c.type)};
    EXPECT_EQ(Function(subcode::WidthMenu, reinterpret_cast<PrnWord>(&record)), 0);
    EXPECT_EQ(Read(menu).greyed, c.greyed);
  }
}

// The barcode page's ratio control is greyed; its other controls stay.
TEST_F(ReceiptDriverTest, TheRatioControlIsGreyed) {
  DriverControlValues page;
  page.controls[1603] = {true, true};
  page.controls[1601] = {true, true};
  EXPECT_EQ(Function(subcode::RatioMenu, DriverWindowWord(static_cast<IDriverControls*>(&page))), 0);
  EXPECT_FALSE(page.controls[1603].enabled);
  EXPECT_TRUE(page.controls[1601].enabled);
}

}  // namespace receiptmenustest
