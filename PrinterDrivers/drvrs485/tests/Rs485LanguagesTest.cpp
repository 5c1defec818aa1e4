// The labeller driver's six language files as the module carries them: the language an
// engine's code chooses, what each file gives for a number, and a language loaded once.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvrs485/Rs485Languages.h"

namespace rs485languagestest {

int Code(char first, char second) {
  return (static_cast<unsigned char>(second) << 8) | static_cast<unsigned char>(first);
}

TEST(Rs485Languages, TheEnginesCodeChoosesTheFile) {
  struct Case {
    std::optional<int> code;
    const char* file;
  } cases[] = {
      {std::nullopt, "ITA"},   {Code('N', 'O'), "ENG"}, {Code('E', 'N'), "ENG"},
      {Code('p', 'o'), "POL"}, {Code('D', 'e'), "DEM"}, {Code('S', 'P'), "SPA"},
      {Code('f', 'r'), "FRE"}, {Code('I', 'T'), "ITA"}, {0, "ENG"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rs485LanguageFor(c.code), c.file) << c.file;
}

TEST(Rs485Languages, EachFileGivesItsTexts) {
  struct Case {
    const char* file;
    int number;
    std::u16string text;
  } cases[] = {
      {"ENG", 550, u"OK"},
      {"ENG", 2242, u"ERROR: The selected printer does not match"},
      {"ENG", 610, u"800  dots,  7.6 dots/mm"},
      {"ENG", 2268, u"SM      = Silent Mode, no printer `busy` message"},
      {"ENG", 2287, u""},
      {"ITA", 2350, u"Predefinito"},
      {"DEM", 2243, u"Abbrechen"},
      {"DEM", 2244, u"Verf\u00FCgbare Modelle"},
      // a name left as it is, marked after its quote as untranslated
      {"DEM", 2351, u"ISO 15693"},
      {"DEM", 2386, u"RLE-Komprimierung"},
      {"ITA", 533, u"Testina di stampa surriscaldata"},
      {"FRE", 2260, u"<Port COM> = Vitesse,Par,Bits,Stop"},
      {"SPA", 2398, u"Simular las respuestas de la impresora (solo para pruebas)"},
      {"POL", 533, u"Przegrzana g\u0142owica"},
      {"FRE", 502, u"\u00C9tiquette trop grande"},
      {"SPA", 505, u"\u00BFContinuar?"},
      // the Polish file is code page 1250 and has no text for these numbers
      {"POL", 2242, u"B\u0141\u0104D: Wybrana drukarka nie pasuje"},
      {"POL", 550, u""},
      {"POL", 511, u""},
      {"POL", 508, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " " << c.number);
    Rs485Language language;
    ASSERT_TRUE(Rs485LoadLanguage(language, c.file));
    EXPECT_EQ(Rs485LanguageText(language, c.number), c.text);
  }
}

TEST(Rs485Languages, TheInformationLinesRunUntilTheFirstEmptyOne) {
  Rs485Language language;
  ASSERT_TRUE(Rs485LoadLanguage(language, "ENG"));
  int lines = 0;
  while (!Rs485LanguageText(language, 2260 + lines).empty()) ++lines;
  EXPECT_EQ(lines, 27);
}

TEST(Rs485Languages, LoadingTheSameLanguageAgainKeepsItsTable) {
  Rs485Language language;
  ASSERT_TRUE(Rs485LoadLanguage(language, "POL"));
  const Rs485TextTable* table = &*language.table;
  const std::size_t size = language.table->size();
  ASSERT_TRUE(Rs485LoadLanguage(language, "POL"));
  EXPECT_EQ(&*language.table, table);
  EXPECT_EQ(language.table->size(), size);
  ASSERT_TRUE(Rs485LoadLanguage(language, "ENG"));
  EXPECT_EQ(Rs485LanguageText(language, 550), u"OK");
  // a name without a file leaves no texts
  EXPECT_FALSE(Rs485LoadLanguage(language, "XYZ"));
  EXPECT_EQ(Rs485LanguageText(language, 550), u"");
}

}  // namespace rs485languagestest
