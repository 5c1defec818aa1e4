// The two date pages of the program set-up sheet: the date change (rollover) page and the
// shift definition page. Both write the settings file on apply, and only when shown.
#pragma once
#include <array>
#include <string>

#include "designer/datadialogs/dates/DateSettings.h"
#include "ui/sheet/OvnPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace designer {

class DialogHost;

class CDlgDateChange : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 318;
  CDlgDateChange(std::u16string settingsFile, const DialogHost& host, QWidget* parent = nullptr);
  void Fill() override;
  std::optional<ui::Refusal> Apply() override;
  QWidget* TimeEdit() const { return time_; }
  QWidget* DayEdit() const { return day_; }

 private:
  void ShowMode();
  void CheckTime();
  void CheckDay();

  std::u16string file_;
  const DialogHost& host_;
  dates::DateChangeSettings settings_;
  QWidget *time_, *day_;
  QRadioButton *daily_, *weekly_, *monthly_, *monday_, *sunday_, *atTime_, *keep_;
  std::array<QRadioButton*, 7> weekdays_{};  // 6820 Sunday ... 6826 Saturday
  QWidget* weekdayGroup_;
  QLabel* dayCaption_;
};

class CDlgShiftSetup : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 1087;
  CDlgShiftSetup(std::u16string settingsFile, const DialogHost& host, QWidget* parent = nullptr);
  void Fill() override;
  void AfterFill() override;
  std::optional<ui::Refusal> Apply() override;

  QComboBox* Count() const { return count_; }
  QLineEdit* Code(int row) const { return codes_[std::size_t(row)]; }
  QWidget* Start(int row) const { return starts_[std::size_t(row)]; }
  QLabel* End(int row) const { return ends_[std::size_t(row)]; }
  QLabel* RowLabel(int row) const { return labels_[std::size_t(row)]; }

 private:
  void ShowRows();
  void RefreshEnds();

  std::u16string file_;
  const DialogHost& host_;
  QComboBox* count_;
  std::array<QLabel*, dates::kMaxShiftRows> labels_{}, ends_{};
  std::array<QLineEdit*, dates::kMaxShiftRows> codes_{};
  std::array<QWidget*, dates::kMaxShiftRows> starts_{};
};

}  // namespace designer
