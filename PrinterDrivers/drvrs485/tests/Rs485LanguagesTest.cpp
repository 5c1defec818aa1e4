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
      // the TTFONTS dialog's caption and its box after a Cancel inside a file
      {"ENG", 2431, u"Attributes"},
      {"DEM", 2431, u"Attribute"},
      {"FRE", 2431, u"Attributs"},
      {"ITA", 2431, u"Attributi"},
      {"SPA", 2431, u"Atributos"},
      {"POL", 2431, u"Atrybuty"},
      {"ENG", 2430, u"The download was cancelled: the font was not downloaded. The labeller waits for the rest of the "
                    u"file and prints again only after it has been switched off and on."},
      {"DEM", 2430, u"Die \u00DCbertragung wurde abgebrochen: Die Schrift wurde nicht \u00FCbertragen. Der Drucker "
                    u"wartet auf den Rest der Datei und druckt erst wieder, nachdem er aus- und wieder eingeschaltet "
                    u"wurde."},
      {"FRE", 2430, u"Le transfert a \u00E9t\u00E9 annul\u00E9 : la police n'a pas \u00E9t\u00E9 transf\u00E9r\u00E9e. "
                    u"L'imprimante attend le reste du fichier et n'imprime \u00E0 nouveau qu'apr\u00E8s avoir \u00E9t\u00E9 "
                    u"\u00E9teinte puis rallum\u00E9e."},
      {"ITA", 2430, u"Il trasferimento \u00E8 stato annullato: il font non \u00E8 stato trasferito. La stampante attende "
                    u"il resto del file e stampa di nuovo solo dopo essere stata spenta e riaccesa."},
      {"SPA", 2430, u"La transferencia se ha cancelado: la fuente no se ha transferido. La impresora espera el resto del "
                    u"archivo y no vuelve a imprimir hasta que se apague y se encienda de nuevo."},
      {"POL", 2430, u"Przesy\u0142anie zosta\u0142o anulowane: czcionka nie zosta\u0142a przes\u0142ana. Drukarka czeka "
                    u"na reszt\u0119 pliku i drukuje ponownie dopiero po wy\u0142\u0105czeniu i ponownym "
                    u"w\u0142\u0105czeniu."},
      // the question before a job on a port whose labeller waits for a font file's rest
      {"DEM", 2440, u"Eine Schrift\u00FCbertragung an den Drucker an diesem Anschluss wurde mitten in der Datei "
                    u"beendet, daher nimmt der Drucker alles, was er jetzt empf\u00E4ngt, als Rest dieser Datei. Bis "
                    u"er aus- und wieder eingeschaltet wurde, wird ihm nichts gesendet. Wurde er seitdem aus- und "
                    u"wieder eingeschaltet?"},
      {"POL", 2440, u"Przesy\u0142anie czcionki do drukarki na tym porcie zatrzyma\u0142o si\u0119 w \u015Brodku "
                    u"pliku, wi\u0119c drukarka traktuje wszystko, co teraz odbiera, jako reszt\u0119 tego pliku. Nic "
                    u"nie zostanie do niej wys\u0142ane, dop\u00F3ki nie zostanie wy\u0142\u0105czona i ponownie "
                    u"w\u0142\u0105czona. Czy od tego czasu zosta\u0142a wy\u0142\u0105czona i ponownie "
                    u"w\u0142\u0105czona?"},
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
