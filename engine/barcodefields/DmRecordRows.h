// Property rows of the symbol fields kept on the Data Matrix record (Data Matrix itself, and
// PDF417 and QR Code with settings of their own): what their rows need besides the record,
// and the rows they share.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/label/files/PropRows.h"

namespace dmrows {

// The settings of a kind that keeps none beside the record: Data Matrix.
struct NoOwnSettings {};

// The field (its content) and its own settings, and the inverse and mirror lines read, which
// belong to a symbol the engine draws and are applied last.
template <class Settings>
struct DmText {
  CFldDatamatrix* field = nullptr;
  Settings* own = nullptr;
  std::u16string content;
  int inverse = 0, mirror = 0;
};

template <class Settings>
struct DmRows : proptext::Rows<tagLABEL_BARDATAMATRIX, DmText<Settings>> {
  using D = tagLABEL_BARDATAMATRIX;
  using Ctx = DmText<Settings>;
  using Base = proptext::Rows<D, Ctx>;
  using Row = typename Base::Row;
  using PropEntry = proptext::PropEntry;
  using PropValue = proptext::PropValue;

  static bool Bitmap(const D& d, const Ctx&) { return d.printAsBitmap != 0; }
  static bool FromDatabase(const D& d, const Ctx&) {
    return d.dataSource == kDataDatabase || d.dataSource == kDataDatabase2;
  }

  // A symbol flag written for a bitmap symbol; its read value waits in the context.
  template <std::uint8_t Flag, int Ctx::*Read>
  static constexpr Row SymbolFlag(PropEntry e) {
    return Row{e, [](const D& d, const Ctx&, PropValue& v) { v.number = (d.symbolFlags & Flag) != 0; },
               [](D&, Ctx& c, std::int32_t n, const std::u16string&) { c.*Read = n; }, Bitmap};
  }
  // One module width both ways.
  static constexpr Row SquareModule(PropEntry e) {
    return Row{e, [](const D& d, const Ctx&, PropValue& v) { v.number = d.moduleWidth; },
               [](D& d, Ctx&, std::int32_t n, const std::u16string&) {
                 d.moduleWidth = d.moduleHeight = std::uint16_t(std::clamp(n, 0, 0xFFFF));
               }};
  }
  // A number of the kind's own settings, a read value held to 0..Top.
  template <auto Member, std::int32_t Top>
  static constexpr Row Setting(PropEntry e) {
    return Row{e, [](const D&, const Ctx& c, PropValue& v) { v.number = std::int32_t(c.own->*Member); },
               [](D&, Ctx& c, std::int32_t n, const std::u16string&) {
                 c.own->*Member = static_cast<std::remove_reference_t<decltype(c.own->*Member)>>(std::clamp(n, 0, Top));
               }};
  }
  template <auto Member>
  static constexpr Row SettingYesNo(PropEntry e) {
    return Row{e, [](const D&, const Ctx& c, PropValue& v) { v.number = c.own->*Member != 0; },
               [](D&, Ctx& c, std::int32_t n, const std::u16string&) { c.own->*Member = n != 0; }};
  }

  // The rows from the content to the source-data flag, which every such kind writes in this
  // order under keys of its own: `e` holds their entries.
  static constexpr std::array<Row, 8> ContentOn(const std::array<PropEntry, 8>& e) {
    return {
        Row{e[0], [](const D&, const Ctx& c, PropValue& v) { v.wide = c.content; },
            [](D&, Ctx& c, std::int32_t, const std::u16string& text) { c.field->SetContent(text); }},
        Base::template Text<&D::textFileName>(e[1]),
        Base::template Clamped<&D::paragraphsToSkip, 0, 255>(e[2]),
        Base::template Clamped<&D::paragraphsToInclude, 0, 255>(e[3]),
        Base::template YesNo<&D::limitLineChars>(e[4]),
        Base::template Clamped<&D::maxLineChars, 0, 0xFFFF>(e[5]),
        Base::template YesNo<&D::ignoreFormat>(e[6]),
        Base::template Flag<&D::fieldFlags, kDmDbValueIsData>(e[7], FromDatabase),
    };
  }
};

}  // namespace dmrows
