// Language texts and kinds of the GS1 application identifiers.
#include <string_view>

#include "engine/label/barcode/Ean128.h"

namespace {

// A run of AIs (as numbers) and their text numbers: consecutive, or one shared by the run.
struct TextRun {
  // Both ends belong to the run, and text is the number for its first AI.
  int first, last;
  int text;
  bool shared;
};

// The runs do not overlap, so their order does not affect the result. An AI is looked up by the
// whole number passed in: 310 gives 40, while 3102 lies in no run and gives 0.
constexpr TextRun kTexts[] = {
    {0, 0, 24, false},         {1, 1, 25, false},         {2, 2, 26, false},         {10, 10, 27, false},
    {11, 11, 28, false},       {12, 12, 29, false},       {13, 13, 30, false},       {15, 15, 31, false},
    {16, 16, 9105, false},     {17, 17, 32, false},       {20, 20, 33, false},       {21, 21, 941, false},
    {22, 22, 942, false},      {23, 23, 34, false},       {30, 30, 39, false},       {37, 37, 85, false},
    {90, 90, 117, false},      {91, 92, 118, true},       {93, 94, 119, true},       {95, 96, 120, true},
    {97, 98, 121, true},       {99, 99, 122, false},      {235, 235, 9191, false},   {240, 240, 35, false},
    {241, 241, 36, false},     {242, 242, 9106, false},   {243, 243, 9107, false},   {250, 250, 37, false},
    {251, 251, 38, false},     {253, 255, 9108, false},   {310, 316, 40, false},     {320, 337, 47, false},
    {340, 352, 65, false},     {353, 355, 9180, false},   {356, 357, 78, false},     {360, 361, 80, false},
    {362, 363, 9183, false},   {364, 366, 82, false},     {367, 369, 9185, false},   {390, 393, 86, false},
    {394, 394, 9111, false},   {400, 401, 91, true},      {402, 402, 92, false},     {403, 403, 93, false},
    {410, 415, 94, false},     {416, 417, 9112, false},   {420, 425, 100, false},    {426, 427, 9114, false},
    {703, 703, 9189, false},   {710, 710, 9100, false},   {711, 712, 9101, true},    {713, 713, 9103, false},
    {714, 714, 9104, false},   {723, 723, 9116, false},   {7001, 7001, 9188, false}, {7002, 7002, 106, false},
    {7003, 7010, 9117, false}, {7020, 7023, 9125, false}, {7040, 7040, 9129, false}, {7240, 7240, 9130, false},
    {8001, 8007, 107, false},  {8008, 8008, 9190, false}, {8009, 8013, 9150, false}, {8017, 8017, 9155, false},
    {8018, 8018, 114, false},  {8019, 8019, 9156, false}, {8020, 8020, 115, false},  {8026, 8026, 9157, false},
    {8100, 8102, 116, true},   {8110, 8112, 9158, false}, {8200, 8200, 9161, false},
};

// AIs whose data may hold characters of the ISO/IEC 646 set.
constexpr int kAlphanumeric[] = {10,  21,  90,  91,  92,  93,  94,  95,   96,   97,   98,   99,
                                 240, 241, 250, 251, 400, 401, 403, 8002, 8003, 8004, 8007, 8020};

// The AI read as a decimal number; -1 for a text without leading digits.
int AiNumber(const char16_t* text) {
  if (!text || *text < u'0' || *text > u'9') return -1;
  long n = 0;
  // Growth stops once n has seven digits, so it cannot pass 9,999,999 and a long digit string
  // cannot overflow into a valid AI. The remaining digits are only stepped over.
  for (; *text >= u'0' && *text <= u'9'; ++text)
    if (n < 1'000'000) n = n * 10 + (*text - u'0');
  return static_cast<int>(n);
}

}  // namespace

int CEan128::GetTextIdFromAInumber(const char16_t* aiText) {
  int n = AiNumber(aiText);
  // "312" lies in the run from 310 and gives 40 + 2 = 42, while "92" lies in a shared run and
  // gives 118 as "91" does. The -1 of a text without digits is below each run and ends in 0.
  for (const TextRun& r : kTexts)
    if (n >= r.first && n <= r.last) return r.shared ? r.text : r.text + (n - r.first);
  return 0;
}

int CEan128::IsDateField(const char16_t* aiText) {
  if (!aiText) return 0;
  std::u16string_view ai(aiText);
  // The whole text must match here, so "17" is a date but "017" or "17" with anything after it is
  // not. The other two lookups compare numbers instead.
  for (std::u16string_view date : {u"11", u"12", u"13", u"15", u"16", u"17", u"7006", u"7007"})
    if (ai == date) return 1;
  return 0;
}

int CEan128::Has_ISO_IEC_646_Charset(const char16_t* aiText) {
  // The comparison is by number, so leading zeros and text after the digits make no difference. A
  // null text becomes -1, which is not in the list.
  int n = AiNumber(aiText);
  for (int ai : kAlphanumeric)
    if (ai == n) return 1;
  return 0;
}
