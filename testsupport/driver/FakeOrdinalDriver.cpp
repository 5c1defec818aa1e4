// A driver module that exports only the twenty ordinal entries (no block entry); each
// entry hands its argument words to the test's sink under the code it stands for.
#include <utility>

#include "platform/module/Export.h"
#include "testsupport/driver/FakeDriverPlugin.h"

namespace {

template <int Code, class Sequence>
struct Entry;
template <int Code, std::size_t... I>
struct Entry<Code, std::index_sequence<I...>> {
  static PrnWord Call(decltype(PrnWord(I))... words) {
    PrnWord args[10] = {words...};
    return fakedriver::Take(Code, true, 0, args);
  }
};

template <int Code>
using EntryFor = Entry<Code, std::make_index_sequence<FindPrnIOCode(Code)->args>>;

}  // namespace

OVN_ORDINAL_TABLE(
    {2, (void*)&EntryFor<PRNIO_StartPrintLabel>::Call}, {3, (void*)&EntryFor<PRNIO_EndPrintLabel>::Call},
    {4, (void*)&EntryFor<PRNIO_NextLabel>::Call}, {10, (void*)&EntryFor<PRNIO_pBitBlt>::Call},
    {11, (void*)&EntryFor<PRNIO_pBarCode>::Call}, {12, (void*)&EntryFor<PRNIO_pText>::Call},
    {20, (void*)&EntryFor<PRNIO_ActualToPrinter>::Call}, {21, (void*)&EntryFor<PRNIO_PrinterToActual>::Call},
    {30, (void*)&EntryFor<PRNIO_GetPrintOrigin>::Call}, {31, (void*)&EntryFor<PRNIO_GetBarCodeWidth>::Call},
    {32, (void*)&EntryFor<PRNIO_GetBarCodeHeight>::Call}, {33, (void*)&EntryFor<PRNIO_FieldCharStep>::Call},
    {34, (void*)&EntryFor<PRNIO_FieldFont>::Call}, {36, (void*)&EntryFor<PRNIO_GetPrintMaxWidth>::Call},
    {37, (void*)&EntryFor<PRNIO_GetPrintMaxHeight>::Call}, {38, (void*)&EntryFor<PRNIO_PrinterEnumFonts>::Call},
    {40, (void*)&EntryFor<PRNIO_GetPrinterName>::Call}, {41, (void*)&EntryFor<PRNIO_pRectangle>::Call},
    {42, (void*)&EntryFor<PRNIO_pLine>::Call}, {43, (void*)&EntryFor<PRNIO_pCircle>::Call})
