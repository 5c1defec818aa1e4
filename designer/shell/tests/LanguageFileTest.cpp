// The shipped English language file read as a user reads it: every text is written, not its
// key spelled out; the ribbon's key tips are short and do not clash within a tab; no text is
// in another language; the texts the dialogs are laid out for stand as they are.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerTextKeys.h"
#include "designer/shell/RibbonLayout.h"
#include "engine/core/language/EngineTextIds.h"
#include "testsupport/RuntimeFolder.h"

namespace languagefile {

// key -> text, as the language module reads the file: `KEY = "text"` under [Texts]
std::map<std::string, std::string> ShippedTexts(const std::string& file = "data/lang/OvnEng.lng") {
  std::ifstream in(testsupport::SourceDir() + "/" + file, std::ios::binary);
  std::map<std::string, std::string> texts;
  const std::regex line(R"re(^(ID[A-Z]*_\w+) = "(.*)"\r?$)re");
  std::smatch m;
  for (std::string l; std::getline(in, l);)
    if (std::regex_match(l, m, line)) texts[m[1]] = m[2];
  return texts;
}

const std::map<std::string, std::string>& Texts() {
  static const auto texts = ShippedTexts();
  return texts;
}

std::string KeyOf(int number) {
  for (const tagTEXTTABLE* t = designer::DesignerTextTable(); t->number != -1; ++t)
    if (t->number == number) return t->key;
  return {};
}

std::string TextOf(int number) {
  const auto it = Texts().find(KeyOf(number));
  return it == Texts().end() ? std::string() : it->second;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80)) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The key without its prefix and underscores; and once more without a ribbon suffix, which a
// key tip, tooltip or description adds to its element's key.
std::vector<std::string> KeyForms(const std::string& key) {
  std::string base = key.substr(key.find('_') + 1);
  std::vector<std::string> forms;
  auto squash = [](const std::string& s) {
    std::string out;
    for (char c : s)
      if (c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  forms.push_back(squash(base));
  for (const char* suffix : {"_SC", "_TH", "_TT"})
    if (base.size() > 3 && base.ends_with(suffix)) forms.push_back(squash(base.substr(0, base.size() - 3)));
  return forms;
}

// A text of plain words only (no punctuation, two words or more) whose letters are its key's
// is the key spelled out, not written.
bool SpellsItsKey(const std::string& key, const std::string& text) {
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ') return false;
  const std::vector<std::string> words = Words(text);
  if (words.size() < 2) return false;
  std::string joined;
  for (const std::string& w : words) joined += w;
  for (const std::string& form : KeyForms(key))
    if (joined == form) return true;
  return false;
}

TEST(LanguageFile, HoldsEveryTextOfTheDesignersTable) {
  std::vector<std::string> missing;
  for (const tagTEXTTABLE* t = designer::DesignerTextTable(); t->number != -1; ++t)
    if (Texts().find(t->key) == Texts().end()) missing.push_back(t->key);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
  EXPECT_GT(Texts().size(), 1400u);
}

TEST(LanguageFile, NoTextIsItsKeySpelledOut) {
  // names whose written form is their key's words
  const std::set<std::string> ownNames = {"IDSR_CODABLOCKF", "IDSR_DATAMATRIX", "IDSR_QRCODE", "IDSR_ZOOMIN",
                                          "IDSR_ZOOMOUT"};
  // texts the dialogs are laid out for, which happen to be their key's words
  const std::set<std::string> layoutTexts = {"IDS_ADVANCEDDATAFORMATTING",
                                             "IDS_DEFAULTPRINTERSETTINGS",
                                             "IDS_DONOTACCEPT",
                                             "IDS_DRIVERPARAMETERS",
                                             "IDS_FIELDNAME",
                                             "IDS_FITTOPRINTER",
                                             "IDS_LINEPROPERTIES",
                                             "IDS_PRINTERPORT",
                                             "IDS_SELECTCOLOR",
                                             "IDS_SIZEINPOINTS"};
  std::vector<std::string> spelled;
  for (const auto& [key, text] : Texts())
    if (!ownNames.contains(key) && !layoutTexts.contains(key) && SpellsItsKey(key, text))
      spelled.push_back(key + " = " + text);
  EXPECT_TRUE(spelled.empty()) << spelled.size() << " texts spell their key:\n" << testing::PrintToString(spelled);
}

TEST(LanguageFile, TheCheckSeesSpelledOutKeys) {
  struct Case {
    const char* key;
    const char* text;
    bool spelled;
  } cases[] = {
      {"IDS_MAINFILEMENUBUTTON", "Main file menu button", true},
      {"IDSR_CAT_HOME", "Cat home", true},
      {"IDSR_MAGSTRIPE_TT", "MA GS tripe", true},
      {"IDS_MAGSTRIPE_ENABLED", "MA GS tripe enabled", true},
      {"IDSR_RIBBON_PRINTERCONFIG", "Ribbon printer con fig", true},
      {"IDSR_PRINT_GROUP_TT", "Print group TT", true},
      {"IDS_CANCEL", "Cancel", false},
      {"IDSR_CAT_HOME", "Home", false},
      {"IDS_ADVANCED", "Advanced...", false},
      {"IDSR_PRINT_GROUP_TT", "Print the label.", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SpellsItsKey(c.key, c.text), c.spelled) << c.key << " = " << c.text;
}

// Whether a text holds a word or letter that English texts do not: common Danish and German
// words and letters.
bool IsForeign(const std::string& text) {
  static const std::set<std::string> foreign = {
      // Danish
      "antal", "etiket", "etiketter", "bredden", "højden", "og", "ikke", "eller", "skal", "vælg", "udskriv", "gem",
      "felt", "felter", "annuller", "fejl", "ja", "nej", "af", "på", "som", "kan", "til", "fra", "med", "hvis",
      // German
      "und", "nicht", "oder", "mit", "der", "das", "ein", "eine", "etikett", "etiketten", "breite", "höhe", "drucken",
      "datei", "speichern", "abbrechen", "auswählen", "feld", "bitte", "ist", "sind", "wird", "werden", "fehler",
      "für", "von", "zu", "auf", "nein"};
  for (const std::string& w : Words(text))
    if (foreign.contains(w)) return true;
  for (const char* letter : {"æ", "ø", "å", "ä", "ö", "ü", "ß", "Æ", "Ø", "Å", "Ä", "Ö", "Ü"})
    if (text.find(letter) != std::string::npos) return true;
  return false;
}

// The database modules' own files too: their keys are written phrases, so only their
// language is checked there.
TEST(LanguageFile, EveryTextIsEnglish) {
  std::vector<std::string> found;
  for (const char* file :
       {"data/lang/OvnEng.lng", "modules/dblink/lang/DlxENG.lan", "modules/dsbridge/lang/DsbENG.LAN"}) {
    const auto texts = ShippedTexts(file);
    EXPECT_GT(texts.size(), 50u) << file;
    for (const auto& [key, text] : texts)
      if (IsForeign(text)) found.push_back(std::string(file) + ": " + key + " = " + text);
  }
  EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}

TEST(LanguageFile, TheCheckSeesOtherLanguages) {
  const std::pair<const char*, bool> cases[] = {{"Antal etiketter i bredden:", true}, {"Etiketten drucken", true},
                                                {"Breite", true}, {"Label Width:", false},
                                                {"Labels across:", false}, {"Size (printed dots)", false}};
  for (const auto& [text, foreign] : cases) EXPECT_EQ(IsForeign(text), foreign) << text;
}

// The key tip of a ribbon element with text N is text N + 1 (the element's key with "_SC").
std::string KeyTip(int text) {
  const std::string key = KeyOf(text), tipKey = KeyOf(text + 1);
  if (key.empty() || tipKey != key + "_SC") return {};
  return TextOf(text + 1);
}

TEST(LanguageFile, RibbonKeyTipsAreShortAndUniqueInTheirTab) {
  // scope name -> key tip -> the element that has it
  std::map<std::string, std::map<std::string, std::string>> scopes;
  std::vector<std::string> faults;
  auto add = [&](const std::string& scope, int text) {
    const std::string tip = KeyTip(text);
    if (tip.empty()) {
      if (KeyOf(text + 1).ends_with("_SC")) faults.push_back(KeyOf(text) + ": no key tip");
      return;
    }
    bool letters = tip.size() <= 2;
    for (char c : tip) letters = letters && std::isalnum(static_cast<unsigned char>(c));
    if (!letters) faults.push_back(KeyOf(text) + ": key tip \"" + tip + "\"");
    const auto [it, fresh] = scopes[scope].emplace(Lower(tip), KeyOf(text));
    if (!fresh) faults.push_back(scope + ": " + KeyOf(text) + " and " + it->second + " both \"" + tip + "\"");
  };
  using K = ui::RibbonKind;
  std::string scope = "application menu";
  std::set<int> tabRowParents;
  add("tab row", engtext::IDS_MAINFILEMENUBUTTON);
  for (const ui::RibbonRow& row : designer::RibbonLayout()) {
    if (row.kind == K::End) break;
    if (row.kind == K::Category) {
      scope = KeyOf(row.text);
      add("tab row", row.text);
    } else if (row.kind == K::TabButton) {
      tabRowParents.insert(row.command);
      add("tab row", row.text);
    } else if (row.kind == K::Button || row.kind == K::CheckBox || row.kind == K::MainButton) {
      add(tabRowParents.contains(row.parent) ? "tab row" : scope, row.text);
    }
  }
  EXPECT_GE(scopes.size(), 5u);
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

// The ribbon's tooltip is a title and a sentence.
TEST(LanguageFile, RibbonTooltipsAreATitleAndASentence) {
  std::vector<std::string> faults;
  for (const auto& [key, text] : Texts()) {
    if (!key.starts_with("IDSR_")) continue;
    if (key.ends_with("_TH") && (text.empty() || text.back() == '.')) faults.push_back(key + " = " + text);
    if (key.ends_with("_TT") && (text.size() < 12 || text.back() != '.')) faults.push_back(key + " = " + text);
  }
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

// Texts the dialogs are laid out for, and the alignment words the status pane and the
// barcode and font pages show from the align commands' captions.
TEST(LanguageFile, LayoutTextsStandAsTheyAre) {
  const std::pair<int, const char*> fixed[] = {
      {951, "Automatically adjust font size"}, {956, "Character set"}, {950, "Vertical alignment"},
      {10020, "Left"}, {185, "Center"}, {10024, "Right"}, {10032, "Top"}, {10012, "Bottom"},
      {19, "Advanced..."}, {135, "Alignment"}, {139, "Appearance"}, {1011, "Convert Label File to NEW File Format"},
      {1012, "Save as OLD File Format"}, {1013, "Do not show this screen again"}};
  for (const auto& [number, text] : fixed) EXPECT_EQ(TextOf(number), text) << number << " " << KeyOf(number);
}

// The designer's own sources, tests and fuzz drivers left out: path -> text.
std::map<std::string, std::string> DesignerSources() {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> sources;
  const fs::path root = fs::path(testsupport::SourceDir()) / "designer";
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string path = e.path().string();
    if (!e.is_regular_file() || path.find("/tests/") != std::string::npos || path.find("/fuzz/") != std::string::npos)
      continue;
    if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    sources[fs::relative(e.path(), root).string()] = text.str();
  }
  return sources;
}

// Every whole match of `pattern` in the source.
std::vector<std::string> Matches(const std::regex& pattern, const std::string& source) {
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), pattern); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[0]);
  return found;
}

// A message written into the code where the user reads it: a translated literal, or a
// literal handed to the error box, a message or a refusal, that holds a letter.
std::vector<std::string> LiteralMessages(const std::string& source) {
  static const std::regex message(
      R"re((\btr|\bError|\bMessage|Refusal)\s*(?:\(\s*\{?|\{)\s*u?"((?:[^"\\\n]|\\.)*[A-Za-z](?:[^"\\\n]|\\.)*)")re");
  return Matches(message, source);
}

TEST(LanguageFile, TheCheckSeesLiteralMessages) {
  const std::pair<const char*, bool> cases[] = {
      {R"(why = tr("The print file needs a name.");)", true},
      {R"(ui::ShowRefusal({tr("only digits and \".\" are taken"), control});)", true},
      {R"(host_.Error(u"The settings file could not be written.", window());)", true},
      {R"(return ui::Refusal{"Too long", edit};)", true},
      {R"(host_.Message({u"Remove it?", caption, kIconWarning}, this);)", true},
      {R"(ui::ShowRefusal({"0 - 359", angle_});)", false},
      {R"(why = host_.QText(engtext::IDS_PRINTFILENEEDSNAME);)", false},
      {R"(host_.Error(host_.Text(engtext::IDS_SETUP_NOTWRITTEN), this);)", false},
      {R"(const QString s = QString("%1").arg(n);)", false},
      {R"(SetOutcome(o, u"Error", u"Setup path not specified");)", false},
  };
  for (const auto& [line, literal] : cases) EXPECT_EQ(!LiteralMessages(line).empty(), literal) << line;
}

TEST(LanguageFile, TheDesignersMessagesComeFromTheLanguageFile) {
  const auto sources = DesignerSources();
  EXPECT_GT(sources.size(), 100u);
  std::vector<std::string> found;
  for (const auto& [path, text] : sources)
    for (const std::string& m : LiteralMessages(text)) found.push_back(path + ": " + m);
  EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}

// A caption written into the code where a page builds its controls: a label, button, check
// box, group or form row made with a literal that holds a letter.
std::vector<std::string> LiteralCaptions(const std::string& source) {
  static const std::regex caption(
      R"re((new Q(?:Label|PushButton|CheckBox|GroupBox|RadioButton|ToolButton)\(|addRow\()\s*(?:QStringLiteral\()?u?"((?:[^"\\\n]|\\.)*[A-Za-z](?:[^"\\\n]|\\.)*)")re");
  return Matches(caption, source);
}

// A sentence written into the code: a literal of two words or more, which the pages hand to
// a refusal, a note or an error box.
std::vector<std::string> LiteralSentences(const std::string& source) {
  static const std::regex sentence(
      R"re(QStringLiteral\(\s*"((?:[^"\\\n]|\\.)*[a-z]{2,} [a-z]{2,}(?:[^"\\\n]|\\.)*)")re");
  return Matches(sentence, source);
}

// A window title, column header or control text set from a literal that holds a word.
std::vector<std::string> LiteralTitles(const std::string& source) {
  static const std::regex title(
      R"re((setWindowTitle|setTitle|setSubTitle|setHeaderLabels|setText|setToolTip|setPlaceholderText)\(\s*\{?\s*(?:QStringLiteral\()?u?"((?:[^"\\\n]|\\.)*[A-Za-z]{2,}(?:[^"\\\n]|\\.)*)")re");
  return Matches(title, source);
}

TEST(LanguageFile, TheCheckSeesLiteralCaptions) {
  const std::pair<const char*, bool> cases[] = {
      {R"(grid->addWidget(new QLabel("Data source", this), row, 0);)", true},
      {R"(getData_ = Named(new QPushButton("Get data...", this), 1573);)", true},
      {R"(repeat_ = Named(new QGroupBox(QStringLiteral("Repeat"), this), kRepeatGroup);)", true},
      {R"(form->addRow(QStringLiteral("Data"), content_);)", true},
      {R"(title_ = ui::Named(new QLabel(QStringLiteral("Printing Label..."), this), 8120);)", true},
      {R"(k.enabled = Named(new QCheckBox("Enabled", k.group), id.enabled);)", true},
      {R"(grid->addWidget(new QLabel(host_.QText(engtext::IDS_STATUS_TXDATATYPE), this), row, 0);)", false},
      {R"(auto* plus = Named(new QPushButton("+", this), 1502);)", false},
      {R"(auto* title = new QLabel(frame);)", false},
  };
  for (const auto& [line, literal] : cases) EXPECT_EQ(!LiteralCaptions(line).empty(), literal) << line;
  const std::pair<const char*, bool> sentences[] = {
      {R"(refusal = ui::Refusal{QStringLiteral("Choose a data source"), source_};)", true},
      {R"(why = QStringLiteral("The picture \"%1\" is not inside the graphics folder.").arg(shown);)", true},
      {R"(format_->addItem(QStringLiteral("Epc"));)", false},
      {R"(sizes_->addItem(QStringLiteral("%1 * %2").arg(columns).arg(rows));)", false},
  };
  for (const auto& [line, literal] : sentences) EXPECT_EQ(!LiteralSentences(line).empty(), literal) << line;
  const std::pair<const char*, bool> titles[] = {
      {R"(setWindowTitle("Dithering Setup");)", true},
      {R"(setWindowTitle(QStringLiteral("More Bitmap"));)", true},
      {R"(list_->setHeaderLabels({"Field Name", "Content"});)", true},
      {R"(reason_->setText("Select a printer first.");)", true},
      {R"(setWindowTitle(host.QText(engtext::IDS_PRINTSETUP_HEADING));)", false},
      {R"(captionX_->setText("X " + Q(position));)", false},
      {R"(sizeLine_->setText(QStringLiteral("%1 x %2").arg(w).arg(h));)", false},
  };
  for (const auto& [line, literal] : titles) EXPECT_EQ(!LiteralTitles(line).empty(), literal) << line;
}

// The folders whose pages and dialogs build their controls in code.
bool BuildsDialogs(const std::string& path) {
  for (const char* folder : {"fieldpages/", "labeldialogs/", "datadialogs/", "shell/"})
    if (path.starts_with(folder)) return true;
  return false;
}

// The program's own name, a fixed text that no language changes.
bool IsFixedText(const std::string& found) { return found.ends_with("\"Orvane\""); }

TEST(LanguageFile, TheDialogsCaptionsAndMessagesComeFromTheLanguageFile) {
  std::vector<std::string> found;
  std::map<std::string, int> files;
  for (const auto& [path, text] : DesignerSources()) {
    if (!BuildsDialogs(path)) continue;
    ++files[path.substr(0, path.find('/'))];
    for (const std::string& c : LiteralCaptions(text))
      if (!IsFixedText(c)) found.push_back(path + ": " + c);
    for (const std::string& s : LiteralSentences(text)) found.push_back(path + ": " + s);
    for (const std::string& t : LiteralTitles(text)) found.push_back(path + ": " + t);
  }
  EXPECT_GT(files["fieldpages"], 50);
  EXPECT_GT(files["labeldialogs"], 50);
  EXPECT_GT(files["datadialogs"], 50);
  EXPECT_GT(files["shell"], 50);
  EXPECT_TRUE(found.empty()) << found.size() << " literal captions and messages:\n" << testing::PrintToString(found);
}

// A caption given in a table, a helper's argument or as an English fallback where the
// language lacks a text: the language text replaced by a fallback hides a gap in the file,
// and a caption in a table or a helper's call is one no language can change. A caption is a
// literal that begins with a capital letter and holds a word.
std::vector<std::string> TabledCaptions(std::string source) {
  static const std::regex comment(R"(//[^\n]*)");
  source = std::regex_replace(source, comment, "");
  static const std::string lit = R"re(u?"((?:[^"\\\n]|\\.)*)")re", qs = R"re((?:QStringLiteral\()?)re";
  static const std::regex patterns[] = {
      // a text number followed by the English to show where the language lacks it, in a
      // call or in a table's row
      std::regex(R"re(\b\w+\s*\([^;()]*?engtext::\w+\s*,\s*)re" + qs + lit),
      std::regex(R"re(\{[^{};]*?engtext::\w+\s*,\s*)re" + qs + lit),
      // a language text that, when empty, gives way to an English one
      std::regex(R"re(isEmpty\(\)\s*\?\s*(?:QString(?:Literal)?\()?)re" + lit),
      // a row of a control table: the control's number, then its caption
      std::regex(R"re(\{\s*\d{3,5}\s*,[^{};"]*?)re" + lit),
      // a control-building helper or lambda called with a caption
      std::regex(
          R"re(\b(?:Radio|RadioRow|Row|Group|AddFlag|CDlgHibcPage|CDlgSymbolParams)\s*\((?:[^()";]|\([^()";]*\))*?)re" +
          qs + lit),
      // a list entry given as a literal
      std::regex(R"re(\b(?:addItems?|AddDataType|InsertColumn)\s*\((?:[^()";]|\([^()";]*\))*?\{?\s*)re" + qs + lit),
      // a letter written before a language text ("X " + position)
      std::regex(R"re(u?"([A-Z] )"\s*\+)re"),
  };
  // an array of literals: each element
  static const std::regex array(R"re(\w+\s*\[\w*\]\s*=\s*\{([^{};]*)\})re"), element(lit);
  static const std::regex caption(R"re(^&?[A-Z][^"]*[A-Za-z]{2,}|^[A-Z] $)re"), code(R"(^[A-Z0-9_]+$)");
  // font faces and the look menu's style names are names, the same in every language
  static const std::set<std::string> names = {"Arial",      "Courier New", "Tahoma",       "Times New Roman", "Modern",
                                              "Blue Style", "Black Style", "Silver Style", "Aqua Style"};
  auto isCaption = [&](const std::string& t) {
    return std::regex_search(t, caption) && !std::regex_match(t, code) && !names.contains(t);
  };
  std::vector<std::string> found;
  for (const std::regex& pattern : patterns)
    for (auto it = std::sregex_iterator(source.begin(), source.end(), pattern); it != std::sregex_iterator(); ++it)
      if (isCaption((*it)[1])) found.push_back((*it)[0]);
  for (auto it = std::sregex_iterator(source.begin(), source.end(), array); it != std::sregex_iterator(); ++it) {
    const std::string list = (*it)[1];
    for (auto e = std::sregex_iterator(list.begin(), list.end(), element); e != std::sregex_iterator(); ++e)
      if (isCaption((*e)[1])) found.push_back((*it)[0]);
  }
  return found;
}

TEST(LanguageFile, TheCheckSeesTabledCaptionsAndFallbacks) {
  const std::pair<const char*, bool> cases[] = {
      {R"(const char* alignTexts[] = {"Left", "Center", "Right"};)", true},
      {R"(constexpr FlagControl kOptionFlags[] = {{6061, "Metric", &tagINIFILE_SETUPDATA::Metric}};)", true},
      {R"(form->addRow(host_.QText(engtext::IDS_TXNAME, "Name"), name_);)", true},
      {R"(up_->setToolTip(text(engtext::IDS_AUP, "Move up"));)", true},
      {R"(constexpr Heading kHeadings[] = {{kBoxNoAutoField, engtext::IDS_AUTINF_BNOAUTOFIELDS, "No auto field"}};)",
       true},
      {R"(AddPage(general_, title.isEmpty() ? QStringLiteral("General") : title);)", true},
      {R"(Row(grid, 5, "Lot:", lot, box);)", true},
      {R"(quantityGroup = RadioRow("Quantity", quantities, 3, this);)", true},
      {R"(format_->addItem(QStringLiteral("Epc"));)", true},
      {R"(sizes_->addItem(QStringLiteral("Auto"), 0);)", true},
      {R"(captionX_->setText("X " + Q(position));)", true},
      {R"(const int alignTexts[] = {engtext::IDS_ALIGNLEFT, engtext::IDS_ALIGNRIGHT};)", false},
      {R"(form->addRow(host_.QText(engtext::IDS_TXNAME), name_);)", false},
      {R"(constexpr const char* kDateNames[2] = {"MMYY", "YYJJJ"};)", false},
      {R"(sizes_->addItem(QStringLiteral("%1 * %2").arg(columns).arg(rows), SizeData(columns, rows));)", false},
      {R"(constexpr const char16_t* kFaces[] = {u"Times New Roman", u"Courier New"};)", false},
      {R"(captionX_->setText(x + u' ' + position);)", false},
  };
  for (const auto& [line, tabled] : cases) EXPECT_EQ(!TabledCaptions(line).empty(), tabled) << line;
}

TEST(LanguageFile, TheDialogsTablesAndHelpersTakeTheirCaptionsFromTheLanguageFile) {
  std::vector<std::string> found;
  for (const auto& [path, text] : DesignerSources()) {
    if (!BuildsDialogs(path)) continue;
    for (const std::string& c : TabledCaptions(text)) found.push_back(path + ": " + c);
  }
  EXPECT_TRUE(found.empty()) << found.size() << " tabled captions and fallbacks:\n" << testing::PrintToString(found);
}

// A sentence written into the designer's code rather than taken from the language file: a
// literal holding three words or more (a part of a sentence the code joins counts too).
// Comments are left out.
std::vector<std::string> LiteralRuleSentences(std::string source) {
  static const std::regex comment(R"(//[^\n]*)");
  source = std::regex_replace(source, comment, "");
  static const std::regex sentence(
      R"re(u?"((?:[^"\\\n]|\\.)*\b[A-Za-z]+ [A-Za-z]{2,} [a-z]{2,}(?:[^"\\\n]|\\.)*)")re");
  return Matches(sentence, source);
}

TEST(LanguageFile, TheCheckSeesSentencesInRules) {
  const std::pair<const char*, bool> cases[] = {
      {R"(case SetupRefusal::NoPort: return u"Enter the port the printer is connected to.";)", true},
      {R"(if (!digits) return std::string(entry) + ": " + Shown(text) + " is no number";)", true},
      {R"(return "Manual mode begins with \">\" and a mode letter N, A, B or K";)", true},
      {R"(else if (fixed) reason = "A fixed length is at least 2 characters";)", true},
      {R"(default: return "the EPC module answered " + std::to_string(result);)", true},
      {R"(case Refused::kMonth: return text(engtext::IDS_HIBC_MONTHRANGE);)", false},
      {R"(return FillIn(words(engtext::IDS_MAGSTRIPE_TRACKEMPTY), {number});)", false},
      {R"(if (c >= 0x20 && c < 0x7F) return u"\"" + std::u16string(1, c) + u"\"";)", false},
      {R"re(std::snprintf(text, sizeof text, "%d (%d x %d)", version, modules, modules);)re", false},
      {R"(// the data runs to the next single ">"; ">>" is one ">" of data)", false},
  };
  for (const auto& [line, literal] : cases) EXPECT_EQ(!LiteralRuleSentences(line).empty(), literal) << line;
}

// The sentences a user never reads from the language file: the start-up failures the
// designer shows before a language is loaded, in the fixed words it has always given; the
// trace lines, which go to the log rather than a screen; and the console line of the
// program that makes a new set-up's databases. Each as its source writes it.
bool MayHoldASentence(const std::string& path, const std::string& literal) {
  static const std::set<std::pair<std::string, std::string>> allowed = {
      {"shell/StartupRunner.cpp", R"(u"Serious Error: Computer is out of memory")"},
      {"shell/StartupRunner.cpp", R"(u"Not able to read ")"},
      {"shell/StartupRunner.cpp", R"(u"Cannot open printer config database file:")"},
      {"shell/StartupRunner.cpp", R"(u"Installation corrupt. Program will terminate")"},
      {"shell/StartupRunner.cpp", R"(u"Cannot read Orvane Configuration file. Program will terminate")"},
      {"shell/StartupRunner.cpp", R"(u"Cannot load selected language")"},
      {"shell/StartupSteps.cpp", R"("[ProductInfo] Name could not be written")"},
      {"shell/StartupSteps.cpp", R"("the instance lock could not be made")"},
      {"shell/DsBridgeConversion.cpp", R"("'DsBridge.ini' file OK converted")"},
      {"datadialogs/database/ConvertDsBridge.cpp", R"("a password of the old connection settings cannot be protected")"},
      {"shell/new_setup_stores.cpp", R"("OvnNewSetup: the databases of %s could not be made\n")"},
  };
  return allowed.contains({path, literal});
}

TEST(LanguageFile, TheDesignersSentencesComeFromTheLanguageFile) {
  std::vector<std::string> found;
  int files = 0;
  for (const auto& [path, text] : DesignerSources()) {
    ++files;
    for (const std::string& s : LiteralRuleSentences(text))
      if (!MayHoldASentence(path, s)) found.push_back(path + ": " + s);
  }
  EXPECT_GT(files, 300);
  EXPECT_TRUE(found.empty()) << found.size() << " literal sentences:\n" << testing::PrintToString(found);
}

// A text the designer's code asks for by name is one its table reads; else the user gets
// an empty caption or message.
TEST(LanguageFile, EveryTextTheDesignerNamesIsInItsTable) {
  std::set<std::string> table;
  for (const tagTEXTTABLE* t = designer::DesignerTextTable(); t->number != -1; ++t) table.insert(t->key);
  const std::regex name(R"(engtext::(IDSR?_\w+))");
  std::set<std::string> missing;
  for (const auto& [path, text] : DesignerSources())
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
      if (!table.contains((*it)[1])) missing.insert(path + ": " + std::string((*it)[1]));
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

// The status pane's row captions (the field's engine names them by number) and its yes/no
// answer for a printer-embedded field.
TEST(LanguageFile, TheStatusPaneRowsHaveTheirCaptions) {
  for (int number : {843, 861, 602, 793, 794, 890, 450, 791, 792, 795, 10008, 1002, 1003, 1004, 1822, 1000, 1001})
    EXPECT_FALSE(TextOf(number).empty()) << number << " " << KeyOf(number);
}

}  // namespace languagefile
