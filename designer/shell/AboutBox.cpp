#include "designer/shell/AboutBox.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace designer {

QPixmap ProgramLogo(const QString& title) {
  QPixmap logo(240, 64);
  logo.fill(Qt::white);
  QPainter p(&logo);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0, 84, 147));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRect(0, 0, 240, 64), 10, 10);
  QFont font("Arial");
  font.setBold(true);
  font.setPixelSize(22);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(logo.rect(), Qt::AlignCenter, title);
  return logo;
}

QIcon ProgramIcon(const QString& title) {
  QPixmap icon(32, 32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0, 84, 147));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRect(0, 0, 32, 32), 6, 6);
  QFont font("Arial");
  font.setBold(true);
  font.setPixelSize(22);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(icon.rect(), Qt::AlignCenter, title.left(1));
  return QIcon(icon);
}

AboutBox::AboutBox(const QString& title, const QString& closeText, std::function<void(int)> help, QWidget* parent)
    : QDialog(parent), help_(std::move(help)) {
  setWindowTitle(title);
  setWindowFlag(Qt::WindowCloseButtonHint, true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  logo_ = new QLabel(this);
  logo_->setPixmap(ProgramLogo(title));
  logo_->setAlignment(Qt::AlignCenter);  // unscaled, centred in its frame
  logo_->setMinimumSize(280, 90);
  version_ = new QLabel(QString("%1 %2").arg(title, OVN_PROGRAM_VERSION), this);
  company_ = new QLabel("Orvane", this);
  layout->addWidget(logo_);
  layout->addWidget(version_);
  layout->addWidget(company_);
  auto* buttons = new QDialogButtonBox(this);
  close_ = buttons->addButton(closeText, QDialogButtonBox::AcceptRole);
  close_->setObjectName("close");
  close_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

QString AboutBox::VersionLine() const { return version_->text(); }
QString AboutBox::CompanyLine() const { return company_->text(); }
QRect AboutBox::LogoFrame() const { return logo_->geometry(); }

void AboutBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && help_) {
    help_(kHelpTopic);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace designer
