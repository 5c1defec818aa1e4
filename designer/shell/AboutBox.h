// The about box: the program title, its version and maker on white, the program logo
// centred in its frame, and a button that closes it; F1 opens the box's help topic.
#pragma once
#include <QDialog>
#include <QIcon>

#include <functional>

class QLabel;
class QPushButton;

namespace designer {

class AboutBox : public QDialog {
 public:
  static constexpr int kHelpTopic = 10437;
  // `closeText` is the close button's caption; `help` opens a help topic.
  AboutBox(const QString& title, const QString& closeText, std::function<void(int topic)> help,
           QWidget* parent = nullptr);
  void SetHelp(std::function<void(int topic)> help) { help_ = std::move(help); }

  QString VersionLine() const;
  QString CompanyLine() const;
  QRect LogoFrame() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void(int)> help_;
  QLabel* version_;
  QLabel* company_;
  QLabel* logo_;
  QPushButton* close_;
};

// The program logo: the title on a coloured plate.
QPixmap ProgramLogo(const QString& title);
// The main window's icon: the plate with the title's first letter.
QIcon ProgramIcon(const QString& title);

}  // namespace designer
