/*
 * Shows the rows of label files and counter starts, and makes the LM1 files from them. The
 * constructor builds the widgets, lays the caller's captions over the built-in ones and loads the
 * saved rows. From then on the widgets hold the rows, and Lines reads them back for saving or
 * making. A change in a row's text reaches UpdateStates by signal, which settles what is enabled.
 * Make saves the rows, runs them over the link and closes the dialog unless the user stops; the
 * wish to upload and any missing line are only noted, for the caller to read after exec.
 */
#include "PrinterDrivers/drvlm1/Lm1Dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "PrinterDrivers/drvlm1/Lm1Link.h"
#include "PrinterDrivers/drvlm1/Lm1Texts.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

namespace {

constexpr int kTitleSize = 200, kTextSize = 100;

// Sets the control's number as its object name and hands back the same pointer in its own type, so
// a widget can be created, named and stored in one expression.
template <class W>
W* Named(W* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}

// "text (*.x)|*.x|" per entry, as the system writes them, in the file dialog's own form.
QString Filter(const QString& text, const char* pattern) {
  // Both parts go in with a single arg call, so a "%1" or "%2" inside the caller's text is not
  // taken for a place to fill. "Labels" with "*.lbld" gives "Labels (*.lbld)".
  return QStringLiteral("%1 (%2)").arg(text, QString::fromLatin1(pattern));
}

}  // namespace

Lm1Dialog::Lm1Dialog(QWidget* parent, Lm1Link& link, const Lm1DialogSetup& setup)
    : QDialog(parent), link_(link), setup_(setup) {
  setObjectName(QStringLiteral("1000"));
  setWindowTitle(Lm1Text(lm1text::IDS_LM1_HEADING));
  auto* grid = new QGridLayout(this);
  labelFolderLabel_ = Named(new QLabel(Lm1Text(lm1text::IDS_LM1_LABELFOLDER), this), kLabelFolderLabel);
  labelFolder_ = Named(new QLineEdit(QString::fromStdString(setup.labelFolder), this), kLabelFolder);
  labelFolder_->setReadOnly(true);
  lm1FolderLabel_ = Named(new QLabel(Lm1Text(lm1text::IDS_LM1_LM1FOLDER), this), kLm1FolderLabel);
  lm1Folder_ = Named(new QLineEdit(QString::fromStdString(setup.lm1Folder), this), kLm1Folder);
  lm1Folder_->setReadOnly(true);
  browse_ = Named(new QPushButton(QStringLiteral("..."), this), kBrowse);
  grid->addWidget(labelFolderLabel_, 0, 0);
  grid->addWidget(labelFolder_, 0, 1, 1, 2);
  grid->addWidget(lm1FolderLabel_, 1, 0);
  grid->addWidget(lm1Folder_, 1, 1);
  grid->addWidget(browse_, 1, 2);
  lineHeader_ = Named(new QLabel(Lm1Text(lm1text::IDS_LM1_LINE), this), kLineHeader);
  fileHeader_ = Named(new QLabel(Lm1Text(lm1text::IDS_LM1_LABELFILE), this), kFileHeader);
  counterHeader_ = Named(new QLabel(Lm1Text(lm1text::IDS_LM1_COUNTERSTART), this), kCounterHeader);
  grid->addWidget(lineHeader_, 2, 0);
  grid->addWidget(fileHeader_, 2, 1);
  grid->addWidget(counterHeader_, 2, 2);
  // Grid rows 0 to 2 hold the folders and the headings, so line n sits in grid row 3 + n. Its
  // three controls are numbered from their first id by the same n.
  for (int n = 0; n < kLm1Lines; ++n) {
    const std::size_t i = std::size_t(n);
    buttons_[i] = Named(new QPushButton(QString::number(n), this), kFirstButton + n);
    files_[i] = Named(new QLineEdit(this), kFirstFile + n);
    files_[i]->setReadOnly(true);
    counters_[i] = Named(new QLineEdit(this), kFirstCounter + n);
    // The range ends at the largest signed 32-bit number. A validator limits only what is typed;
    // text set from the saved rows does not pass through it.
    counters_[i]->setValidator(new QIntValidator(0, 2147483647, counters_[i]));
    grid->addWidget(buttons_[i], 3 + n, 0);
    grid->addWidget(files_[i], 3 + n, 1);
    grid->addWidget(counters_[i], 3 + n, 2);
    connect(buttons_[i], &QPushButton::clicked, this, [this, n] { ChooseLabel(n); });
    connect(files_[i], &QLineEdit::textChanged, this, [this] { UpdateStates(); });
    connect(counters_[i], &QLineEdit::textChanged, this, [this] { UpdateStates(); });
  }
  auto* row = new QHBoxLayout;
  makeAndUpload_ = Named(new QPushButton(Lm1Text(lm1text::IDS_LM1_MAKEUPLOAD), this), kMakeAndUpload);
  makeOnly_ = Named(new QPushButton(Lm1Text(lm1text::IDS_LM1_MAKEONLY), this), kMakeOnly);
  cancel_ = Named(new QPushButton(Lm1Text(lm1text::IDS_LM1_CANCEL), this), kCancel);
  clear_ = Named(new QPushButton(Lm1Text(lm1text::IDS_LM1_CLEAR), this), kClear);
  save_ = Named(new QPushButton(Lm1Text(lm1text::IDS_LM1_SAVE), this), kSave);
  // Push buttons in a QDialog are automatic defaults, so without this Enter in a field could press
  // one of these, such as the make button.
  for (QPushButton* b : {makeAndUpload_, makeOnly_, clear_, save_, cancel_}) {
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  grid->addLayout(row, 3 + kLm1Lines, 0, 1, 3);
  connect(browse_, &QPushButton::clicked, this, [this] { ChooseLm1Folder(); });
  connect(makeAndUpload_, &QPushButton::clicked, this, [this] { Make(true); });
  connect(makeOnly_, &QPushButton::clicked, this, [this] { Make(false); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Empties the rows on screen only; the saved ones stay until Save or a make writes over them.
  // Forgetting the last folder makes the next choice start from the label folder again.
  connect(clear_, &QPushButton::clicked, this, [this] {
    for (int n = 0; n < kLm1Lines; ++n) {
      files_[std::size_t(n)]->clear();
      counters_[std::size_t(n)]->clear();
    }
    lastFolder_.clear();
  });
  connect(save_, &QPushButton::clicked, this, [this] { SaveLm1Lines(setup_.settings, Lines()); });

  // Must come after the captions are set, because each widget's present text is what stays when
  // the caller has none.
  ApplyTexts();
  if (!setup_.counters) {
    for (QLineEdit* c : counters_) c->hide();
    counterHeader_->hide();
  }
  // The text signals are already connected, so filling a row with text also runs UpdateStates.
  const Lm1Lines lines = LoadLm1Lines(setup_.settings, setup_.counters);
  for (int n = 0; n < kLm1Lines; ++n) {
    files_[std::size_t(n)]->setText(QString::fromStdString(lines.files[std::size_t(n)]));
    counters_[std::size_t(n)]->setText(QString::fromStdString(lines.counters[std::size_t(n)]));
  }
  if (setup_.makeOnly) makeAndUpload_->hide();
  // Needed for an empty start: setting empty text in an empty field sends no textChanged, and the
  // make buttons would stay enabled with nothing to make.
  UpdateStates();
}

// The buffer has one place more than the size the callback is told, and that last place is set to
// zero afterwards. With size 200 it has 201, so an answer of 200 characters without a terminator
// still ends. No callback, or an empty answer, gives the fallback.
QString Lm1Dialog::Caller(int number, int size, const QString& fallback) const {
  if (!setup_.texts) return fallback;
  std::vector<char16_t> buffer(std::size_t(size) + 1, 0);
  setup_.texts(number, buffer.data(), size, setup_.user);
  buffer[std::size_t(size)] = 0;
  const QString text = QString::fromUtf16(buffer.data());
  return text.isEmpty() ? fallback : text;
}

void Lm1Dialog::ApplyTexts() {
  setWindowTitle(Caller(1150, kTitleSize, windowTitle()));
  auto apply = [&](auto* w, int number) { w->setText(Caller(number, kTitleSize, w->text())); };
  apply(labelFolderLabel_, 1151);
  apply(lm1FolderLabel_, 1030);
  apply(lineHeader_, 1153);
  apply(fileHeader_, 1154);
  apply(counterHeader_, 1155);
  apply(makeAndUpload_, 1156);
  apply(makeOnly_, 1157);
  apply(cancel_, 1051);
  apply(clear_, 1158);
  apply(save_, 1163);
  browse_->setToolTip(Caller(1159, kTitleSize, Lm1Text(lm1text::IDS_LM1_CHOOSEFOLDER)));
}

// A counter can be edited only in a row with a file, and making needs at least one such row. The
// row buttons are left alone, since they are the way to fill an empty row.
void Lm1Dialog::UpdateStates() {
  int used = 0;
  for (int n = 0; n < kLm1Lines; ++n) {
    const bool has = !files_[std::size_t(n)]->text().isEmpty();
    used += has ? 1 : 0;
    files_[std::size_t(n)]->setEnabled(has);
    counters_[std::size_t(n)]->setEnabled(has);
  }
  makeAndUpload_->setEnabled(used > 0);
  makeOnly_->setEnabled(used > 0);
}

// Empty rows are kept, so the index remains the line number. Counters stay empty when they are not
// offered, whatever the hidden fields contain.
Lm1Lines Lm1Dialog::Lines() const {
  Lm1Lines lines;
  for (int n = 0; n < kLm1Lines; ++n) {
    lines.files[std::size_t(n)] = files_[std::size_t(n)]->text().toStdString();
    if (setup_.counters) lines.counters[std::size_t(n)] = counters_[std::size_t(n)]->text().toStdString();
  }
  return lines;
}

std::string Lm1Dialog::Lm1Folder() const { return lm1Folder_->text().toStdString(); }

// The file dialog starts at the row's present file, else in the folder of the last choice, else in
// the label folder. A cancel, or a name that does not exist, leaves the row as it was.
void Lm1Dialog::ChooseLabel(int line) {
  QLineEdit* edit = files_[std::size_t(line)];
  QString start = edit->text();
  if (start.isEmpty()) start = lastFolder_.isEmpty() ? labelFolder_->text() : lastFolder_;
  const QString filter = Filter(Caller(1049, kTextSize, Lm1Text(lm1text::IDS_LM1_LABELFILES)), "*.lbld");
  const QString chosen = QFileDialog::getOpenFileName(this, QString(), start, filter);
  if (chosen.isEmpty() || !QFileInfo::exists(chosen)) return;
  edit->setText(chosen);
  lastFolder_ = QFileInfo(chosen).absolutePath();
}

// The folder is chosen by picking a file in it; the file's name is dropped and the path put in
// lower case, so "D:/Jobs/A.lm1" gives "d:/jobs".
void Lm1Dialog::ChooseLm1Folder() {
  const QString filter = Filter(Caller(1048, kTextSize, Lm1Text(lm1text::IDS_LM1_LM1FILES)), "*.lm1") + QStringLiteral(";;") +
                         Filter(Caller(1038, kTextSize, Lm1Text(lm1text::IDS_LM1_ALLFILES)), "*.*");
  const QString chosen = QFileDialog::getOpenFileName(this, QString(), lm1Folder_->text(), filter);
  if (chosen.isEmpty()) return;
  lm1Folder_->setText(QFileInfo(chosen).absolutePath().toLower());
}

// The rows are saved before anything is made, so they are kept even if the run is stopped.
void Lm1Dialog::Make(bool upload) {
  upload_ = upload;
  const Lm1Lines lines = Lines();
  SaveLm1Lines(setup_.settings, lines);
  // Qt keeps override cursors on a stack, so each set needs its restore. The callback takes the
  // wait cursor off for the question and puts it back before returning, which leaves exactly one
  // for the restore after the run.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string first = Caller(1164, kTextSize, Lm1Text(lm1text::IDS_LM1_NOTMADE))
                                .toStdString(),
                    last = Caller(1160, kTextSize, Lm1Text(lm1text::IDS_LM1_GOON)).toStdString(),
                    caption = Caller(1042, kTextSize, Lm1Text(lm1text::IDS_LM1_HEADING)).toStdString();
  const Lm1Outcome outcome = MakeLm1Files(link_, lines, Lm1Folder(), [&](const std::string& label) {
    QApplication::restoreOverrideCursor();
    const std::string text = first + "\n\n\"" + label + "\"\n\n" + last;
    HostQuestion q;
    q.id = "LM1LINEFAILED";
    q.title = caption;
    q.text = text;
    q.buttons = HostButtons::YesNo;
    // Only the answer 1 goes on; anything else is passed back as a no.
    const bool goOn = HostAsk(q) == 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return goOn;
  });
  QApplication::restoreOverrideCursor();
  // A stopped run leaves the dialog open with its rows, so the user can change them and try again.
  if (outcome == Lm1Outcome::kStopped) return;
  missing_ = outcome == Lm1Outcome::kSomeMissing;
  accept();
}
