#include "designer/shell/DesignerTextKeys.h"

#include <map>
#include <vector>

#include "engine/core/language/EngineTextIds.h"

namespace designer {
namespace {

// A run of consecutive ids, from `first` to `last`.
constexpr TextBlock IdBlock(engtext::Id first, engtext::Id last) { return {first, last - first + 1}; }
constexpr TextBlock IdBlock(engtext::Id only) { return {only, 1}; }

// The header texts first (country name, program name), then the blocks in table order.
constexpr TextBlock kBlocks[] = {
    IdBlock(engtext::IDS_COUNTRYNAME),
    IdBlock(engtext::IDS_PROGRAM),
    IdBlock(engtext::IDS_2DIGIT, engtext::IDS_COMPORT),
    IdBlock(engtext::IDS_CONTENT, engtext::IDS_DELETEPRINTERPROMPT),
    IdBlock(engtext::IDS_DISABLEPRINTING, engtext::IDS_ERRORCORRECTION),
    IdBlock(engtext::IDS_EXACTMATCH, engtext::IDS_EXPANSION),
    IdBlock(engtext::IDS_EXTERNAL, engtext::IDS_FORMATPARAG),
    IdBlock(engtext::IDS_FORMULANUMDECIMALSTXT, engtext::IDS_HUMANREADABLES),
    IdBlock(engtext::IDS_IMPORTTEXTFILE, engtext::IDS_INTERLEAVE2_5_TEXT4),
    IdBlock(engtext::IDS_INVALIDBARHEIGHT, engtext::IDS_JUNE),
    IdBlock(engtext::IDS_LABEL_PROP_IGNORE_DATE_TIME, engtext::IDS_LENGTH),
    IdBlock(engtext::IDS_LICPRI_LIC, engtext::IDS_NORECORDS),
    IdBlock(engtext::IDS_NORMAL, engtext::IDS_NUMBER),
    IdBlock(engtext::IDS_NUMERIC, engtext::IDS_PIXELS),
    IdBlock(engtext::IDS_PLEASEREINSTALL, engtext::IDS_REFILL),
    IdBlock(engtext::IDS_REMOVE, engtext::IDS_RESET),
    IdBlock(engtext::IDS_RETYPENEWPASSWORD, engtext::IDS_SEPTEMBER),
    IdBlock(engtext::IDS_SETTINGS, engtext::IDS_SOFTREGFAILED),
    IdBlock(engtext::IDS_SPECIALFONT, engtext::IDS_TXCHANGEPSWINFO3),
    IdBlock(engtext::IDS_TXCONTINOUESLABEL, engtext::IDS_CUTATSTART),
    IdBlock(engtext::IDS_SAVEDEFAULTPRINTERPARAM, engtext::IDS_RULENAMEOCCUPIED),
    IdBlock(engtext::IDS_INPUTFORMATWRONG, engtext::IDS_OPTIONS_USEFONTCHARSETS),
    IdBlock(engtext::IDS_STRIKETHROUGH),
    IdBlock(engtext::IDS_TXVERTICALALIGNMENT, engtext::IDS_CHARSET),
    IdBlock(engtext::IDS_RICHTEXTFILES),
    IdBlock(engtext::IDS_DEFAULTPRINTERSETTINGS, engtext::IDS_BTNEDITDEFAULTSETTINGS),
    IdBlock(engtext::IDS_BITMAPMORE, engtext::IDS_MOREBM_EMBEDDEDSIZE),
    IdBlock(engtext::IDS_PRINTEREMBEDDED_YES, engtext::IDS_PRINTERFONTSIZE),
    IdBlock(engtext::IDS_CONVERT_OLDLABELFORMAT, engtext::IDS_CONVERT_DONOTSHOWAGAIN),
    IdBlock(engtext::IDS_LABELVERSIONSINFILE, engtext::IDS_LABELVERSIONINFO1),
    IdBlock(engtext::IDS_LOADUNRELEASED, engtext::IDS_LABELVER_BTNEXPORTTOTEXT),
    IdBlock(engtext::IDS_SETUP_CHKENABLELABELVERSIONS),
    IdBlock(engtext::IDS_SETUPTXMAXVERSIONS),
    IdBlock(engtext::IDS_SETUPCHKDISPLAYFILECONVERTWARNING),
    IdBlock(engtext::IDS_FORMCHAR_ANY, engtext::IDS_NUMBERS),
    IdBlock(engtext::IDS_SHIFT),
    IdBlock(engtext::IDS_AIEAN_710, engtext::IDS_AIEAN_7240),
    IdBlock(engtext::IDS_AIEAN_8009, engtext::IDS_AIEAN_8200),
    IdBlock(engtext::IDS_AIEAN_353, engtext::IDS_AIEAN_235),
    IdBlock(engtext::IDSR_2DBAR, engtext::IDSR_STOPPRINT_TH),
    IdBlock(engtext::IDSR_STOPPRINT_TT, engtext::IDSR_DATAFORMATTING_TT),
    IdBlock(engtext::IDSR_LABELVERSIONHANDLING),
    IdBlock(engtext::IDSR_PANEL_DATA_DATABASEBROWSE, engtext::IDSR_PANEL_VIEW_ZOOM),
    IdBlock(engtext::IDS_WINDOWS, engtext::IDS_MINIMIZE),
    IdBlock(engtext::IDS_EPCTX_ENCODINGSCHEME, engtext::IDS_EPCTX_MAXVALUE),
    IdBlock(engtext::IDS_IMBTX_OK, engtext::IDS_IMBTX_GRPIMBBARCODEFIELDS),
    IdBlock(engtext::IDS_FIELDSPASTLABELEDGE),
    IdBlock(engtext::IDS_STATUS_TXVARIABLENAME),
    IdBlock(engtext::IDS_HELPPAGESMISSING, engtext::IDS_RTF_TOOLARGE),
    IdBlock(engtext::IDS_LABELPRINTER_FILEPRINTER, engtext::IDS_SHAPE_FILLEDCIRCLE),
};

std::vector<tagTEXTTABLE> BuildTable() {
  std::map<int, const char*> engine;
  for (const tagTEXTTABLE* e = engtext::EngineTextTable(); e->number != -1; ++e) engine.emplace(e->number, e->key);
  std::vector<tagTEXTTABLE> table;
  for (const TextBlock& b : kBlocks) {
    for (int n = b.first; n < b.first + b.count; ++n) {
      const auto it = engine.find(n);
      if (it != engine.end()) table.push_back({n, it->second});
    }
  }
  table.push_back({-1, nullptr});
  return table;
}

const std::vector<tagTEXTTABLE>& Table() {
  static const std::vector<tagTEXTTABLE> table = BuildTable();
  return table;
}

}  // namespace

const tagTEXTTABLE* DesignerTextTable() { return Table().data(); }

int DesignerTextCount() { return static_cast<int>(Table().size()) - 1; }

std::span<const TextBlock> DesignerTextBlocks() { return kBlocks; }

}  // namespace designer
