// What a driver's screen shows against the words its shipped text file holds: every text
// of the screen's labels, buttons, group titles, list entries and window title that holds
// a letter has to be one of the file's English texts, a number put in front of one ("300
// dpi"), or one with its numbers in the places "%1", "%2" ("Sensor 1" from "Sensor %1"; "30 ...
// 900  (0.1 mm)" from "30 ... %1  (0.1 mm)").
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <fstream>
#include <string>

#include "testsupport/TestPaths.h"

// The texts of the [English] section of a source file ("PrinterDrivers/drvzpl/DrvZpl.atx"),
// read here line by line: KEY = "text" with \" \\ and \xHH escapes, or KEY = word; the files
// hold ASCII, and the bytes they name are those of code page 1252 that Latin-1 shares.
inline QSet<QString> ShippedWords(const char* relative) {
  std::ifstream in(testsupport::SourcePath(relative), std::ios::binary);
  EXPECT_TRUE(in) << relative;
  QSet<QString> words;
  bool english = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("[")) {
      english = line == "[English]";
      continue;
    }
    const auto eq = line.find(" = ");
    if (!english || eq == std::string::npos) continue;
    const std::string value = line.substr(eq + 3);
    QString text;
    if (value.starts_with("\"") && value.ends_with("\"") && value.size() >= 2) {
      for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\' && value[i + 1] == 'x' && i + 4 < value.size()) {  // \xHH: a byte of the code page
          text += QChar(std::stoi(value.substr(i + 2, 2), nullptr, 16));
          i += 3;
          continue;
        }
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        text += QChar::fromLatin1(value[i]);
      }
    } else {
      text = QString::fromLatin1(value);
    }
    words.insert(text);
  }
  EXPECT_FALSE(words.isEmpty()) << relative;
  return words;
}

inline QStringList ShownTexts(const QWidget* root) {
  QStringList shown{root->windowTitle()};
  for (const QLabel* l : root->findChildren<QLabel*>()) shown << l->text();
  for (const QAbstractButton* b : root->findChildren<QAbstractButton*>()) shown << b->text();
  for (const QGroupBox* g : root->findChildren<QGroupBox*>()) shown << g->title();
  for (const QComboBox* c : root->findChildren<QComboBox*>())
    for (int i = 0; i < c->count(); ++i) shown << c->itemText(i);
  return shown;
}

// A shipped text with numbers put in its places ("%1").
inline bool FillsShippedPlaces(const QString& text, const QSet<QString>& shipped) {
  static const QRegularExpression place(QStringLiteral("%\\d"));
  for (const QString& s : shipped) {
    if (!s.contains(place)) continue;
    QStringList parts = s.split(place);
    for (QString& part : parts) part = QRegularExpression::escape(part);
    const QRegularExpression filled(QRegularExpression::anchoredPattern(parts.join(QStringLiteral("\\d+"))));
    if (filled.match(text).hasMatch()) return true;
  }
  return false;
}

// The shown texts that no shipped word accounts for (empty when all come from the file).
inline QStringList WordsNotShipped(const QWidget* root, const QSet<QString>& shipped) {
  static const QRegularExpression letter(QStringLiteral("[A-Za-z]")), number(QStringLiteral("\\d+")),
      leadingNumber(QStringLiteral("^\\d+ "));
  QStringList strays;
  for (const QString& text : ShownTexts(root)) {
    if (!text.contains(letter) || shipped.contains(text)) continue;
    QString numbered;  // the numbers in the order of their places: "0.1 sec" as "%1.%2 sec"
    qsizetype at = 0;
    int place = 0;
    for (auto it = number.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      numbered += text.mid(at, m.capturedStart() - at) + QStringLiteral("%%1").arg(++place);
      at = m.capturedEnd();
    }
    numbered += text.mid(at);
    QString afterNumber = text;
    afterNumber.remove(leadingNumber);
    if (!shipped.contains(numbered) && !shipped.contains(afterNumber) && !FillsShippedPlaces(text, shipped))
      strays << text;
  }
  return strays;
}

// The check of one screen: it shows words, and all of them come from the shipped file.
inline void ExpectShippedWords(const QWidget* root, const char* atx) {
  const QSet<QString> shipped = ShippedWords(atx);
  int words = 0;
  for (const QString& text : ShownTexts(root)) words += text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
  EXPECT_GT(words, 0) << "the screen shows no words: the file was not read";
  EXPECT_EQ(WordsNotShipped(root, shipped).join(" | ").toStdString(), "");
  for (const QAbstractButton* b : root->findChildren<QAbstractButton*>())
    EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString() << ": a button without its caption";
}
