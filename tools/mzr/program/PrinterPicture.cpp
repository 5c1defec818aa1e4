#include "tools/mzr/program/PrinterPicture.h"

#include <QLabel>
#include <QPainter>

#include "tools/mzr/program/MzrTexts.h"

namespace mzr {

namespace {

constexpr QPoint kLampAt[16] = {{255, 186}, {295, 200}, {415, 221}, {335, 278}, {454, 230}, {479, 265},
                                {503, 240}, {551, 250}, {644, 254}, {659, 291}, {407, 548}, {487, 332},
                                {559, 364}, {568, 388}, {578, 412}, {437, 548}};

}  // namespace

QRect PrinterPicture::LampPlace(int n) { return QRect(kLampAt[n - 1], QSize(25, 25)); }

PrinterPicture::PrinterPicture(QWidget* parent) : QWidget(parent) {
  lamps_.fill(Lamp::Hidden);
  const std::pair<int, const char*> names[6] = {{4, "LAMP_S4"},     {6, "LAMP_BLACKMARK"}, {12, "LAMP_CUTTER_HOME"},
                                                {13, "LAMP_CD_OK"}, {14, "LAMP_CD_STUCK"}, {15, "LAMP_CD_EMPTY"}};
  for (std::size_t i = 0; i < 6; ++i) {
    auto* label = new QLabel(Text(names[i].second), this);
    label->setObjectName(QString("Label_") + names[i].second);
    label->adjustSize();
    const QRect lamp = LampPlace(names[i].first);
    label->move(lamp.right() + 6, lamp.top() + (lamp.height() - label->height()) / 2);
    label->hide();
    names_[i] = {names[i].first, label};
  }
}

void PrinterPicture::ShowLamps(const std::array<Lamp, 16>& lamps) {
  lamps_ = lamps;
  for (const Name& n : names_) n.label->setVisible(lamps_[std::size_t(n.lamp - 1)] != Lamp::Hidden);
  update();
}

void PrinterPicture::HideLamps() {
  std::array<Lamp, 16> none;
  none.fill(Lamp::Hidden);
  ShowLamps(none);
}

void PrinterPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(236, 236, 232));
  // The printer seen from its side: housing, the ticket path, the encoder head, the cutter
  // and the dispenser, so that each lamp sits by the sensor it stands for.
  p.setPen(QPen(QColor(70, 70, 70), 2));
  p.setBrush(QColor(190, 194, 200));
  p.drawRoundedRect(QRect(235, 160, 470, 420), 18, 18);
  p.setBrush(QColor(150, 156, 166));
  p.drawRect(QRect(250, 205, 440, 28));  // ticket path
  p.setBrush(QColor(120, 96, 70));
  p.drawRect(QRect(430, 196, 70, 18));  // encoder head
  p.setBrush(QColor(110, 110, 118));
  p.drawEllipse(QRect(320, 300, 60, 60));  // paper roll
  p.drawRect(QRect(470, 325, 60, 16));     // cutter
  p.setBrush(QColor(205, 205, 210));
  p.drawRect(QRect(545, 355, 110, 90));  // dispenser
  p.setBrush(QColor(60, 60, 66));
  p.drawRect(QRect(395, 540, 75, 30));  // base with its two inner sensors
  for (int n = 1; n <= 16; ++n) {
    const Lamp lamp = lamps_[std::size_t(n - 1)];
    if (lamp == Lamp::Hidden) continue;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(lamp == Lamp::Green ? QColor(0, 200, 0) : QColor(230, 0, 0));
    p.drawEllipse(LampPlace(n).adjusted(0, 0, -1, -1));
  }
}

}  // namespace mzr
