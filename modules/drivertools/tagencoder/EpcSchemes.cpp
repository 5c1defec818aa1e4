/*
 * Holds the bit layouts of the schemes as constant data: filter lists, partition lists and the
 * scheme rows that point to them. A scheme is found by its header byte, its partition value then
 * picks a row giving the widths of the two reference fields, and the serial follows them. The
 * lists carry no counts, so the end rows (-1, or 0 total bits) are what stops a reader. The widths
 * of a row must add up with header, filter, partition and serial to no more than the scheme's
 * total bits.
 */
#include "modules/drivertools/tagencoder/EpcSchemes.h"

namespace {

// Short name to OR into a width: D | 4 is a decimal field 4 bits wide.
constexpr std::uint16_t D = kEpcFieldDecimal;

constexpr EPC_FILTER kTradeItem[] = {{0, u"Other"},
                                     {1, u"Retail Consumer Trade Item"},
                                     {2, u"Standard Trade Item Grouping"},
                                     {3, u"Single Shipping/Consumer Trade Item"},
                                     {-1, nullptr}};
constexpr EPC_FILTER kSscc[] = {{0, u"Other"}, {1, u"Undefined"}, {2, u"Logistical / Shipping unit"}, {-1, nullptr}};
constexpr EPC_FILTER kLocation[] = {{0, u"Other"}, {1, u"Physical Location"}, {-1, nullptr}};
constexpr EPC_FILTER kOtherOnly[] = {{0, u"Other"}, {-1, nullptr}};
// A 4-bit filter holds 0 to 15 and all sixteen are named here; the lists for 3-bit filters name
// just some of 0 to 7.
constexpr EPC_FILTER kDod[] = {{0, u"Pallet"},        {1, u"Case"},          {2, u"UID item"},
                               {3, u"Reserved(3)"},   {4, u"Reserved(4)"},   {5, u"Reserved(5)"},
                               {6, u"Reserved(6)"},   {7, u"Reserved(7)"},   {8, u"Reserved(8)"},
                               {9, u"Reserved(9)"},   {10, u"Reserved(10)"}, {11, u"Reserved(11)"},
                               {12, u"Reserved(12)"}, {13, u"Reserved(13)"}, {14, u"Reserved(14)"},
                               {15, u"Reserved(15)"}, {-1, nullptr}};

// The company prefix of partitions 0 to 6: 12 down to 6 decimal digits.
constexpr std::uint16_t P0 = D | 40, P1 = D | 37, P2 = D | 34, P3 = D | 30, P4 = D | 27, P5 = D | 24, P6 = D | 20;

// The two widths add up to 44 in every row, so the serial starts at bit 8 + 3 + 3 + 44 = 58
// whatever the partition; 38 or 140 serial bits then give the totals 96 and 198.
constexpr EPC_PARTITION kSgtin[] = {{0, P0, D | 4},  {1, P1, D | 7},  {2, P2, D | 10}, {3, P3, D | 14},
                                    {4, P4, D | 17}, {5, P5, D | 20}, {6, P6, D | 24}, {-1, 0, 0}};
// Every row adds up to 58 bits. With the 14 bits before them that makes 72, so the last 24 of the
// 96 bits belong to no field.
constexpr EPC_PARTITION kSsccParts[] = {{0, P0, D | 18}, {1, P1, D | 21}, {2, P2, D | 24}, {3, P3, D | 28},
                                        {4, P4, D | 31}, {5, P5, D | 34}, {6, P6, D | 38}, {-1, 0, 0}};
// Every row adds up to 41 bits: 14 + 41 + 41 is 96, and 14 + 41 + 140 is 195.
constexpr EPC_PARTITION kSgln[] = {{0, P0, D | 1},  {1, P1, D | 4},  {2, P2, D | 7},  {3, P3, D | 11},
                                   {4, P4, D | 14}, {5, P5, D | 17}, {6, P6, D | 21}, {-1, 0, 0}};
// The widths match those of kSgtin, but the number has one digit fewer than fits: 4 bits hold one
// whole digit, so none is left beside a 12-digit prefix, and 24 bits hold seven, so six are left
// beside a 6-digit one.
constexpr std::uint16_t G = D | kEpcFieldOneDigitFewer;
constexpr EPC_PARTITION kGrai[] = {{0, P0, G | 4},  {1, P1, G | 7},  {2, P2, G | 10}, {3, P3, G | 14},
                                   {4, P4, G | 17}, {5, P5, G | 20}, {6, P6, G | 24}, {-1, 0, 0}};
// The second field has no kind bit: it is a plain number that may use its full width. Every row
// adds up to 82 bits, which with the 14 before them fills 96.
constexpr EPC_PARTITION kGiai96[] = {{0, P0, 42}, {1, P1, 45}, {2, P2, 48}, {3, P3, 52},
                                     {4, P4, 55}, {5, P5, 58}, {6, P6, 62}, {-1, 0, 0}};
constexpr std::uint16_t C7 = kEpcField7Bit;
// The second widths are multiples of 7, from 18 characters (126 bits) to 24 (168). The rows differ
// in length: partition 0 uses 14 + 40 + 126 = 180 bits, and partition 6 alone reaches 202.
constexpr EPC_PARTITION kGiai202[] = {{0, P0, C7 | 126}, {1, P1, C7 | 133}, {2, P2, C7 | 140}, {3, P3, C7 | 147},
                                      {4, P4, C7 | 154}, {5, P5, C7 | 161}, {6, P6, C7 | 168}, {-1, 0, 0}};
// No filter and no partition bits: 8 + 28 + 24 + 36 serial bits make 96. The single row of value 0
// still supplies the widths.
constexpr EPC_PARTITION kGid[] = {{0, 28, 24}, {-1, 0, 0}};
// Six characters of 8 bits, then a 36-bit number: 8 + 4 + 48 + 36 = 96.
constexpr EPC_PARTITION kDodParts[] = {{0, kEpcField8Bit | 48, 36}, {-1, 0, 0}};

}  // namespace

// The extern declaration in the header gives this const array external linkage. Headers must stay
// unique, as they are the lookup key, and a scheme longer than 202 bits also needs a larger
// kEpcMaxBits, which sizes the working buffers.
const EPC_SCHEME kEpcSchemes[] = {
    {.totalBits = 96, .header = 0x35, .name = u"GID-96", .filterBits = 0, .filters = nullptr,
     .firstLabel = u"General Manager", .secondLabel = u"Object Class", .partitionBits = 0, .partitions = kGid,
     .serial = 36, .serialChars = 0, .serialLabel = u"Serial Number"},
    {.totalBits = 96, .header = 0x30, .name = u"SGTIN-96", .filterBits = 3, .filters = kTradeItem,
     .firstLabel = u"Company Prefix", .secondLabel = u"Item Reference", .partitionBits = 3, .partitions = kSgtin,
     .serial = 38, .serialChars = 0, .serialLabel = u"Serial Number"},
    {.totalBits = 198, .header = 0x36, .name = u"SGTIN-198", .filterBits = 3, .filters = kTradeItem,
     .firstLabel = u"Company Prefix", .secondLabel = u"Item Reference", .partitionBits = 3, .partitions = kSgtin,
     .serial = 140, .serialChars = 1, .serialLabel = u"Serial Number"},
    {.totalBits = 96, .header = 0x31, .name = u"SSCC-96", .filterBits = 3, .filters = kSscc,
     .firstLabel = u"Company Prefix", .secondLabel = u"Serial Reference", .partitionBits = 3,
     .partitions = kSsccParts, .serial = 0, .serialChars = 0, .serialLabel = nullptr},
    {.totalBits = 96, .header = 0x32, .name = u"SGLN-96", .filterBits = 3, .filters = kLocation,
     .firstLabel = u"Company Prefix", .secondLabel = u"Location Reference", .partitionBits = 3, .partitions = kSgln,
     .serial = D | 41, .serialChars = 0, .serialLabel = u"Extension Component"},
    {.totalBits = 195, .header = 0x39, .name = u"SGLN-195", .filterBits = 3, .filters = kLocation,
     .firstLabel = u"Company Prefix", .secondLabel = u"Location Reference", .partitionBits = 3, .partitions = kSgln,
     .serial = 140, .serialChars = 1, .serialLabel = u"Extension Component"},
    {.totalBits = 96, .header = 0x33, .name = u"GRAI-96", .filterBits = 3, .filters = kOtherOnly,
     .firstLabel = u"Company Prefix", .secondLabel = u"Asset Type", .partitionBits = 3, .partitions = kGrai,
     .serial = 38, .serialChars = 0, .serialLabel = u"Serial Number"},
    {.totalBits = 170, .header = 0x37, .name = u"GRAI-170", .filterBits = 3, .filters = kOtherOnly,
     .firstLabel = u"Company Prefix", .secondLabel = u"Asset Type", .partitionBits = 3, .partitions = kGrai,
     .serial = 112, .serialChars = 1, .serialLabel = u"Serial Number"},
    {.totalBits = 96, .header = 0x34, .name = u"GIAI-96", .filterBits = 3, .filters = kOtherOnly,
     .firstLabel = u"Company Prefix", .secondLabel = u"Asset Reference", .partitionBits = 3, .partitions = kGiai96,
     .serial = 0, .serialChars = 0, .serialLabel = nullptr},
    {.totalBits = 202, .header = 0x38, .name = u"GIAI-202", .filterBits = 3, .filters = kOtherOnly,
     .firstLabel = u"Company Prefix", .secondLabel = u"Asset Reference", .partitionBits = 3, .partitions = kGiai202,
     .serial = 0, .serialChars = 0, .serialLabel = nullptr},
    // "Goverment" as the system has always shown it.
    {.totalBits = 96, .header = 0x2F, .name = u"DoD-96", .filterBits = 4, .filters = kDod,
     .firstLabel = u"Goverment Identifier", .secondLabel = u"Serial Number", .partitionBits = 0,
     .partitions = kDodParts, .serial = 0, .serialChars = 0, .serialLabel = nullptr},
    {.totalBits = 0, .header = 0, .name = nullptr, .filterBits = 0, .filters = nullptr, .firstLabel = nullptr,
     .secondLabel = nullptr, .partitionBits = 0, .partitions = nullptr, .serial = 0, .serialChars = 0,
     .serialLabel = nullptr},
};
