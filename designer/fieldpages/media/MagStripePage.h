// The magnetic stripe field's page: per track whether it is written, where its data come
// from, the data and their format (ISO characters or hexadecimal digits), and whether the
// designer draws the tracks as one stripe. The data are checked while the user types; OK
// is enabled only while they pass, and the reason stands beside the track that fails.
#pragma once
#include <array>
#include <optional>
#include <string>

#include <QString>

#include "ui/sheet/OvnPage.h"

class CFldMagStripe;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct MagStripeMembers;

namespace designer {

class DataSourceCombo;
class DialogHost;
class FieldEditSession;
class OtherFieldsCombo;

class CPrpFldMagStripePage : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 393;
  CPrpFldMagStripePage(FieldEditSession& session, const DialogHost& host, QPushButton* okButton = nullptr);

  void Fill() override;
  void AfterFill() override;
  std::optional<ui::Refusal> Apply() override;

 private:
  struct Track {
    QGroupBox* group;
    QCheckBox *enabled, *iso, *hex;
    QLabel *contentLabel, *sourceLabel, *nameLabel;
    QLineEdit* content;
    DataSourceCombo* source;
    OtherFieldsCombo* name;
  };
  // Checks the controls into m and the texts; with apply, also writes the field's content.
  std::optional<ui::Refusal> Check(MagStripeMembers& m, bool apply);
  void Refresh();
  void FillNames(int track, const std::u16string& stored);
  // A change of the track's name box: the other-fields preview or the column's value.
  void NameChanged(int track, const std::u16string& text, bool chosen);

  FieldEditSession& session_;
  const DialogHost& host_;
  QPushButton* ok_;
  std::array<Track, 3> tracks_{};
  bool refreshing_ = false;
  // the last cut of a track's text, said until the user edits again
  QString cutNote_;
  QWidget* cutEdit_ = nullptr;
  // a database value that could not be read, said until the next change
  QString readNote_;
  QWidget* readControl_ = nullptr;
};

}  // namespace designer
