// The picture page over the real picture field on the recording test driver, with pictures
// made by ImageMagick: sizes, the turn of a landscape picture into a portrait box (pixel for
// pixel ImageMagick's), dithering and colour by printer, mirror, the sheet that stays open
// after an import, and the checks on a database picture's path.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "designer/datadialogs/tests/DatabaseAnswers.h"
#include "designer/fieldpages/content/GraphicPage.h"
#include "designer/fieldpages/content/PicturePaths.h"
#include "designer/fieldpages/content/tests/ContentFixture.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldGraphic.h"
#include "platform/gdi/QtBridge.h"
#include "testsupport/TempFolder.h"
#include "testsupport/label/TestFields.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace {

using contenttest::Box;
using contenttest::CPrpFldGeneralSheet;

// Pictures ImageMagick makes: a landscape colour picture, a colour photo-like gradient and
// a one-bit picture.
struct Pictures {
  Pictures() {
    landscape =
        Make("-size 60x20 xc:white -fill black -draw 'rectangle 0,0 9,4' -fill red -draw 'rectangle 40,10 59,19'",
             "landscape.png");
    photo = Make("-size 40x30 gradient:orange-blue", "photo.png");
    oneBit = Make("-size 32x16 pattern:checkerboard -monochrome", "onebit.bmp", "BMP3:");
  }
  std::filesystem::path Make(const std::string& options, const std::string& name, const std::string& coder = "PNG24:") {
    const std::filesystem::path out = tmp / name;
    int status = -1;
    const std::string said = testsupport::RunCommand(
        "/usr/bin/convert " + options + " " + testsupport::ShellQuote(coder + out.string()) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << said;
    return out;
  }
  // The picture as ImageMagick turns it.
  QImage Turned(const std::filesystem::path& from, int degrees) {
    const std::filesystem::path out = tmp / ("turned" + std::to_string(degrees) + ".png");
    int status = -1;
    testsupport::RunCommand("/usr/bin/convert " + testsupport::ShellQuote(from.string()) + " -rotate " +
                                std::to_string(degrees) + " " + testsupport::ShellQuote("PNG24:" + out.string()),
                            &status);
    EXPECT_EQ(status, 0);
    return QImage(QString::fromStdString(out.string())).convertToFormat(QImage::Format_RGB32);
  }
  testsupport::TempFolder tmp;
  std::filesystem::path landscape, photo, oneBit;
};

struct GraphicFixture : contenttest::Fixture {
  GraphicFixture() {
    RegisterGraphicFieldType();
    Metric(true);
    Colours(2);
    labels.driver.answers[subcode::ColourPrinter] = 1;
  }
  CFldGraphic* Make(RECT box) {
    auto* f = new CFldGraphic(&Label());
    f->Record().box = box;
    f->SetFieldName(u"Logo");
    Label().AddFieldEx(f, 0, 0);
    return f;
  }
  void Choose(const std::filesystem::path& file) {
    designer::Dialogs().choosePicture = [file](QWidget*, const QString&) {
      return QString::fromStdString(file.string());
    };
  }
  Pictures pictures;
};

QPushButton* Button(QWidget& s, int id) { return ui::Control<QPushButton>(&s, id); }

TEST(GraphicPage, ImportedPictureSizesANewFieldOnly) {
  for (bool newField : {true, false}) {
    SCOPED_TRACE(newField);
    GraphicFixture f;
    CFldGraphic* field = f.Make(RECT{10, 10, 110, 110});
    f.Choose(f.pictures.landscape);
    f.Edit(
        *field,
        [&](CPrpFldGeneralSheet& s) {
          Button(s, 2104)->click();
          EXPECT_TRUE(s.isVisible());  // the import never ends the sheet
          s.OkButton()->click();
        },
        newField);
    ASSERT_NE(field->Picture(), nullptr);
    EXPECT_EQ(field->Graphic().description.bmWidth, 60);
    const SIZE mm10 = [&] {
      POINT p{60, 20};
      f.Label().ConvertXYfromPixelToMM10(&p);
      return SIZE{p.x, p.y};
    }();
    EXPECT_EQ(Box(*field), newField ? std::vector<LONG>({10, 10, 10 + mm10.cx, 10 + mm10.cy})
                                    : std::vector<LONG>({10, 10, 110, 110}));
  }
}

TEST(GraphicPage, LandscapeIntoPortraitIsTurnedAsImageMagickTurnsIt) {
  GraphicFixture f;
  CFldGraphic* field = f.Make(RECT{0, 0, 50, 200});  // 250 / 1000
  f.Choose(f.pictures.landscape);                    // 3000 / 1000
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    Button(s, 2104)->click();
    s.OkButton()->click();
  });
  const QImage stored = plat::gdi::ImageFromBitmap(field->Picture()).convertToFormat(QImage::Format_RGB32);
  const QImage reference = f.pictures.Turned(f.pictures.landscape, 270);
  ASSERT_EQ(stored.size(), QSize(20, 60));
  ASSERT_EQ(reference.size(), stored.size());
  for (int y = 0; y < stored.height(); ++y)
    for (int x = 0; x < stored.width(); ++x) ASSERT_EQ(stored.pixel(x, y), reference.pixel(x, y)) << x << "," << y;
  EXPECT_EQ(Box(*field), std::vector<LONG>({0, 0, 50, 200}));  // an existing field keeps its box
}

TEST(GraphicPage, DitheringAndColourByPrinterAndPicture) {
  struct Case {
    bool colourPrinter;
    int colours;
    bool oneBit;
    bool ditherShown, swatchShown;
  } cases[] = {
      {true, 16, false, false, false}, {true, 16, true, false, true}, {false, 1, false, true, false},
      {false, 1, true, false, false},  {false, 2, true, false, true}, {true, 2, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.colourPrinter) + " " + std::to_string(c.colours) + " " + std::to_string(c.oneBit));
    GraphicFixture f;
    f.Colours(c.colours);
    f.labels.driver.answers[subcode::ColourPrinter] = c.colourPrinter ? 1 : 0;
    CFldGraphic* field = f.Make(RECT{0, 0, 100, 100});
    const QImage image(QString::fromStdString((c.oneBit ? f.pictures.oneBit : f.pictures.photo).string()));
    field->SetPicture(plat::gdi::BitmapFromImage(image, c.oneBit));
    f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      EXPECT_EQ(Button(s, 7312)->isVisible(), c.ditherShown);
      EXPECT_EQ(ui::Control(&s, 3801)->isVisible(), c.swatchShown);
      s.CancelButton()->click();
    });
  }
}

TEST(GraphicPage, MirrorFollowsTheSetting) {
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    GraphicFixture f;
    f.d.state->setup.Data().EnableMirror = enabled ? 1 : 0;
    CFldGraphic* field = f.Make(RECT{0, 0, 100, 100});
    field->Graphic().flags |= kGrMirror;
    f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      EXPECT_EQ(ui::Control<QCheckBox>(&s, 1453)->isChecked(), enabled);
      s.OkButton()->click();
    });
    EXPECT_EQ((field->Graphic().flags & kGrMirror) != 0, enabled);
  }
}

// The page opened and closed with OK leaves the field's property text as it was, its yes/no
// boxes on.
TEST(GraphicPage, AnUntouchedPageKeepsThePropertyText) {
  GraphicFixture f;
  f.d.state->setup.Data().EnableMirror = 1;
  CFldGraphic* field = f.Make(RECT{0, 0, 100, 100});
  field->Graphic().flags |= kGrMirror | kGrInverse;
  const std::string before = testsupport::PropertyText(*field);
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    EXPECT_TRUE(ui::Control<QCheckBox>(&s, 1599)->isChecked());
    EXPECT_EQ(ui::Control<QCheckBox>(&s, 1599)->text().toStdString(), "Inverse");
    s.OkButton()->click();
  });
  EXPECT_EQ(testsupport::PropertyText(*field), before);
}

TEST(GraphicPage, ImportAndMoreBitmapKeepTheOtherPagesEdits) {
  GraphicFixture f;
  CFldGraphic* field = f.Make(RECT{0, 0, 100, 100});
  f.Choose(f.pictures.photo);
  designer::Dialogs().run = [](QDialog& dialog) {
    dialog.accept();
    return int(QDialog::Accepted);
  };
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    ui::Control<QLineEdit>(&s, 1451)->setText("Logo2");
    Button(s, 2104)->click();
    EXPECT_TRUE(s.isVisible());
    Button(s, 1116)->click();
    EXPECT_TRUE(s.isVisible());
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  EXPECT_EQ(std::u16string(field->FieldName()), u"Logo2");
  EXPECT_NE(field->Picture(), nullptr);
}

TEST(GraphicPage, DatabasePicturePaths) {
  GraphicFixture f;
  const std::filesystem::path folder = f.pictures.tmp / "graphics";
  std::filesystem::create_directories(folder / "sub");
  std::filesystem::copy_file(f.pictures.photo, folder / "sub" / "photo.png");
  f.pictures.tmp.Write("graphics/notes.png", "this is no picture");
  f.pictures.tmp.Write("outside.png", "x");
  std::filesystem::copy_file(f.pictures.photo, f.pictures.tmp / "outside.png",
                             std::filesystem::copy_options::overwrite_existing);
  // a picture whose header claims 40000 x 40000 pixels (ImageMagick's own limits refuse to make one)
  {
    std::string bmp = "BM";
    auto word = [&bmp](std::uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) bmp.push_back(char((v >> (8 * i)) & 0xFF));
    };
    word(14 + 40 + 64, 4), word(0, 4), word(14 + 40, 4);
    word(40, 4), word(40000, 4), word(40000, 4), word(1, 2), word(24, 2), word(0, 4), word(0, 4);
    word(2835, 4), word(2835, 4), word(0, 4), word(0, 4);
    bmp += std::string(64, '\0');
    f.pictures.tmp.Write("graphics/wide.bmp", bmp);
  }
  std::filesystem::create_symlink(f.pictures.tmp / "outside.png", folder / "link.png");
  // a path of 300 characters inside the folder
  std::string deep;
  while (folder.string().size() + deep.size() < 280) deep += "deeper-folder/";
  std::filesystem::create_directories(folder / deep);
  std::string longName = deep + std::string(300 - folder.string().size() - 1 - deep.size() - 4, 'p') + ".png";
  std::filesystem::copy_file(f.pictures.photo, folder / longName);
  ASSERT_EQ((folder / longName).string().size(), 300u);
  fixedtext::Store(f.d.state->setup.Data().GraphicDirectory, QString::fromStdString(folder.string()).toStdU16String());

  struct Case {
    std::string value;
    bool loads;
    const char* why;
  } cases[] = {
      {"sub/photo.png", true, ""},
      {"sub\\photo.png", true, ""},
      {longName, true, ""},
      {(f.pictures.tmp / "outside.png").string(), false, "is not inside the graphics folder"},
      {"../outside.png", false, "is not inside the graphics folder"},
      {"sub/../../outside.png", false, "is not inside the graphics folder"},
      {"link.png", false, "is not inside the graphics folder"},
      {"C:\\pictures\\photo.png", false, "is not inside the graphics folder"},
      {"sub/../sub/photo.png", false, "is not inside the graphics folder"},  // no step up at all
      {"notes.png", false, "is not a picture"},
      {"wide.bmp", false, "has more pixels than a label can take"},
      {"missing.png", false, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    GraphicFixture g;
    fixedtext::Store(g.d.state->setup.Data().GraphicDirectory,
                     QString::fromStdString(folder.string()).toStdU16String());
    CFldGraphic* field = g.Make(RECT{0, 0, 100, 100});
    field->Graphic().dataSource = kDataDatabase;
    field->Graphic().databaseNumber = 1;
    fixedtext::Store(field->Graphic().dbFieldName, u"Picture");
    bool closed = false;
    g.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      ui::Control<QLineEdit>(&s, 2105)->setText(QString::fromStdString(c.value));
      s.OkButton()->click();
      closed = !s.isVisible();
    });
    EXPECT_TRUE(closed);  // the column is stored either way
    EXPECT_EQ(field->Picture() != nullptr, c.loads);
    const std::vector<std::string> messages = g.d.Messages();
    if (c.loads) {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(Box(*field), std::vector<LONG>({0, 0, 100, 100}));  // an existing field keeps its box
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find(c.why), std::string::npos) << messages[0];
    }
  }
}

TEST(GraphicPage, DatabasePicturePathNeedsAValueAndAFolder) {
  GraphicFixture f;  // its host reads the shipped English texts
  testsupport::TempFolder tmp;
  struct Case {
    std::filesystem::path folder;
    const char16_t* value;
    const char* why;
  } cases[] = {
      {tmp.path(), u"", "The database names no picture."},
      {tmp.path(), u"\r\n", "The database names no picture."},
      {{}, u"photo.png", "There is no graphics folder for the picture \"photo.png\"."},
      {tmp.path() / "missing", u"photo.png", "There is no graphics folder for the picture \"photo.png\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    QString why;
    EXPECT_FALSE(designer::DatabasePicturePath(c.folder, c.value, *f.d.host, why));
    EXPECT_EQ(why.toStdString(), c.why);
  }
  QString why;
  const auto inside = designer::DatabasePicturePath(tmp.path(), u"sub\\photo.png", *f.d.host, why);
  ASSERT_TRUE(inside);  // resolved, though the file is not there yet
  EXPECT_EQ(*inside, std::filesystem::canonical(tmp.path()) / "sub" / "photo.png");
}

TEST(GraphicPage, DatabasePictureLoadDoesNotEndARefusedSheet) {
  GraphicFixture f;
  CFldGraphic* field = f.Make(RECT{0, 0, 100, 100});
  f.Make(RECT{200, 0, 300, 100})->SetFieldName(u"Other");
  const std::filesystem::path folder = f.pictures.tmp.path();
  fixedtext::Store(f.d.state->setup.Data().GraphicDirectory, QString::fromStdString(folder.string()).toStdU16String());
  field->Graphic().dataSource = kDataDatabase;
  field->Graphic().databaseNumber = 2;
  fixedtext::Store(field->Graphic().dbFieldName, u"Picture");
  const int changed = f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    ui::Control<QLineEdit>(&s, 2105)->setText("photo.png");
    ui::Control<QLineEdit>(&s, 1451)->setText("Other");
    s.OkButton()->click();
    EXPECT_TRUE(s.isVisible());  // the general page refused the name
    s.CancelButton()->click();
  });
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(field->Picture(), nullptr);
  EXPECT_EQ(std::u16string(field->FieldName()), u"Logo");
}

}  // namespace

namespace {

TEST(GraphicPage, AColumnChosenNamesThePictureOkLoads) {
  GraphicFixture f;
  std::filesystem::create_directories(f.pictures.tmp / "graphics");
  std::filesystem::copy_file(f.pictures.photo, f.pictures.tmp / "graphics" / "photo.png");
  fixedtext::Store(f.d.state->setup.Data().GraphicDirectory,
                   QString::fromStdString((f.pictures.tmp / "graphics").string()).toStdU16String());
  std::vector<int> asked;
  designer::Dialogs().databaseNames = [](int, bool first, std::u16string& name) {
    static int n = 0;
    if (first) n = 0;
    const char16_t* names[] = {u"Pic", u"Other"};
    if (n >= 2) return false;
    name = names[n++];
    return true;
  };
  designer::Dialogs().databaseValue = [&asked](int kind, const std::u16string& column, std::u16string& value) {
    asked.push_back(kind);
    value = column == u"Pic" ? u"photo.png\r\n" : u"";
    return true;
  };
  CFldGraphic* field = f.Make(RECT{0, 0, 100, 100});
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    ui::Control<QComboBox>(&s, 1068)->setCurrentIndex(2);
    auto* columns = ui::Control<QComboBox>(&s, 1570);
    ASSERT_GE(columns->findText("Pic"), 0);
    EXPECT_TRUE(columns->isVisible());
    EXPECT_FALSE(Button(s, 2104)->isVisible());  // no import for a database picture
    columns->setCurrentIndex(columns->findText("Pic"));
    emit columns->textActivated("Pic");
    EXPECT_EQ(ui::Control<QLineEdit>(&s, 2105)->text(), "photo.png\r\n");
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  EXPECT_EQ(asked, std::vector<int>({2}));
  EXPECT_EQ(field->Graphic().dataSource, kDataDatabase);
  EXPECT_EQ(field->Graphic().databaseNumber, 2);
  EXPECT_EQ(std::u16string(field->Graphic().dbFieldName), u"Pic");
  EXPECT_NE(field->Picture(), nullptr);
}

// A database picture over the label's own SQLite connection: an open connection lists its
// columns and reads the current record without a question; one that cannot be opened is
// asked about, Yes keeping the database source and No going back to a picture file.
TEST(GraphicPage, AnUnusableDatabaseIsKeptOnlyOnYes) {
  struct Case {
    const char16_t* connection;
    QMessageBox::StandardButton answer;
    bool asked, database;
  } cases[] = {{u"Stock", QMessageBox::No, false, true},
               {u"Gone", QMessageBox::Yes, true, true},
               {u"Gone", QMessageBox::No, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::text::N(c.connection) + (c.answer == QMessageBox::Yes ? " yes" : " no"));
    GraphicFixture f;
    dialogtest::SqliteConnections connections;
    connections.Bind(f.Label(), c.connection);
    CFldGraphic* field = f.Make(RECT{0, 0, 100, 100});
    f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      auto* source = ui::Control<QComboBox>(&s, 1068);
      auto* columns = ui::Control<QComboBox>(&s, 1570);
      {
        dialogtest::BoxAnswerer answerer(c.answer);
        source->setCurrentIndex(2);
        EXPECT_EQ(answerer.texts.size(), c.asked ? 1u : 0u);
      }
      EXPECT_EQ(source->currentIndex(), c.database ? 2 : 0);
      EXPECT_EQ(columns->isVisible(), c.database);
      EXPECT_EQ(Button(s, 2104)->isVisible(), !c.database);
      if (!c.asked) {
        ASSERT_GE(columns->findText("picture"), 0);
        columns->setCurrentIndex(columns->findText("picture"));
        emit columns->textActivated("picture");
        EXPECT_EQ(ui::Control<QLineEdit>(&s, 2105)->text(), "a.png");
      }
      s.reject();
    });
    EXPECT_EQ(field->Graphic().dataSource, kDataFixed);  // Cancel: the field as it was
  }
}

}  // namespace
