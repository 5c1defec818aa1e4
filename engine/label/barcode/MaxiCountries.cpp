// The postal country table of MaxiCode's structured carrier message, in alphabetical order:
// each country's three-digit ISO 3166 code and its one or two postcode forms, each a
// MaxiCode mode and a length (kAlnum: letters allowed). The designer's country dialog lists
// these rows and its MaxiCode page checks postcodes against them.
#include <algorithm>

#include "engine/label/barcode/SymbolMaxiCode.h"

namespace {

// The bit is or-ed onto a length, so a reader has to mask it off before counting characters:
// Canada's kAlnum | 6 means six characters with letters allowed, China's plain 6 means six digits.
constexpr std::uint8_t kAlnum = tagPOSTCOUNTRYTABLE::kAlphanumeric;

// A row reads name, code, two modes, two lengths, so a mode belongs to the length two places after
// it. Netherlands {2, 3, 4, kAlnum | 6} takes four digits in mode 2 or six letters and digits in
// mode 3; United States {2, 2, 5, 9} takes five or nine digits, both in mode 2. A second length of
// 0 means there is no second form, and the second mode then repeats the first. Codes are kept as
// text because of leading zeros, as in "012".
constexpr tagPOSTCOUNTRYTABLE kCountries[] = {
    {"Algeria", "012", 2, 2, 5, 0},
    {"Argentina", "032", 2, 2, 4, 0},
    {"Armenia", "051", 2, 2, 6, 0},
    {"Australia", "036", 2, 2, 4, 0},
    {"Austria", "040", 2, 2, 4, 0},
    {"Azerbaijan", "031", 2, 2, 6, 0},
    {"Bahrain", "048", 2, 2, 3, 4},
    {"Bangladesh", "050", 2, 2, 4, 0},
    {"Belarus", "112", 2, 2, 6, 0},
    {"Belgium", "056", 2, 2, 4, 0},
    {"Bosnia Herzegovina", "070", 2, 2, 5, 0},
    {"Brazil", "076", 2, 2, 5, 8},
    {"Brunei Darussalam", "096", 2, 2, 4, 0},
    {"Bulgaria", "100", 2, 2, 4, 0},
    {"Canada", "124", 3, 3, kAlnum | 6, 0},
    {"China", "156", 2, 2, 6, 0},
    {"Costa Rica", "188", 2, 2, 4, 0},
    {"Croatia", "191", 2, 2, 5, 0},
    {"Cuba", "192", 2, 2, 5, 0},
    {"Cyprus", "196", 2, 2, 4, 0},
    {"Czech Republic", "203", 2, 2, 5, 0},
    {"Denmark", "208", 2, 2, 4, 0},
    {"Dominican Republic", "214", 2, 2, 4, 0},
    {"Ecuador", "218", 3, 3, kAlnum | 6, 0},
    {"Egypt", "818", 2, 2, 5, 0},
    {"El Salvador", "222", 2, 2, 5, 0},
    {"Estonia", "233", 2, 2, 4, 0},
    {"Finland", "246", 2, 2, 5, 0},
    {"France", "250", 2, 2, 5, 0},
    {"Georgia", "268", 2, 2, 6, 0},
    {"Germany", "280", 2, 2, 5, 0},
    {"Greece", "300", 2, 2, 5, 0},
    {"Guatemala", "320", 2, 2, 5, 0},
    {"Guinea-Bissau", "624", 2, 2, 4, 0},
    {"Haiti", "332", 2, 2, 4, 0},
    {"Honduras", "340", 3, 3, kAlnum | 6, 0},
    {"Hungary", "348", 2, 2, 4, 0},
    {"Iceland", "352", 2, 2, 3, 0},
    {"India", "356", 2, 2, 6, 0},
    {"Indonesia", "360", 2, 2, 5, 0},
    {"Iran", "364", 2, 2, 5, 0},
    {"Israel", "376", 2, 2, 5, 0},
    {"Italy", "380", 2, 2, 5, 0},
    {"Japan", "392", 2, 2, 3, 5},
    {"Jordan", "400", 2, 2, 5, 0},
    {"Kazakhstan", "398", 2, 2, 6, 0},
    {"Kenya", "404", 2, 2, 5, 0},
    {"Republic of Korea", "410", 2, 2, 6, 0},
    {"Kuwait", "414", 2, 2, 5, 0},
    {"Kyrgzstan", "417", 2, 2, 6, 0},
    {"Lao", "418", 2, 2, 4, 0},
    {"Latvia", "428", 2, 2, 4, 0},
    {"Lithuania", "440", 2, 2, 4, 0},
    {"Luxembourg", "442", 2, 2, 4, 0},
    {"Madagascar", "450", 2, 2, 3, 0},
    {"Malaysia", "458", 2, 2, 5, 0},
    {"Maldives", "462", 2, 2, 4, 0},
    {"Malta", "470", 3, 3, kAlnum | 5, kAlnum | 6},
    {"Mexico", "484", 2, 2, 5, 0},
    {"Moldova", "498", 2, 2, 4, 0},
    {"Monaco", "492", 2, 2, 5, 0},
    {"Mongolia", "496", 2, 2, 6, 0},
    {"Morocco", "504", 2, 2, 5, 0},
    {"Mozambique", "508", 2, 2, 5, 0},
    {"Nepal", "524", 2, 2, 5, 0},
    {"Netherlands", "528", 2, 3, 4, kAlnum | 6},
    {"New Zealand", "554", 2, 2, 4, 7},
    {"Nicaragua", "558", 2, 2, 4, 7},
    {"Norway", "578", 2, 2, 4, 0},
    {"Oman", "512", 2, 2, 3, 0},
    {"Pakistan", "586", 2, 2, 5, 0},
    {"Philippines", "608", 2, 2, 4, 0},
    {"Poland", "616", 2, 2, 5, 0},
    {"Portugal", "620", 2, 2, 4, 0},
    {"Romania", "642", 2, 2, 7, 0},
    {"Russian", "643", 2, 2, 6, 0},
    {"Saudi Arabia", "682", 2, 2, 5, 0},
    {"Singapore", "702", 2, 2, 6, 0},
    {"Slovakia", "703", 2, 2, 5, 0},
    {"Slovenia", "705", 2, 2, 4, 0},
    {"South Africa", "710", 2, 2, 4, 0},
    {"Spain", "724", 2, 2, 5, 0},
    {"Sri Lanka", "144", 2, 2, 5, 0},
    {"Sudan", "736", 2, 2, 4, 0},
    {"Swaziland", "748", 3, 3, kAlnum | 4, 0},
    {"Sweden", "752", 2, 2, 5, 0},
    {"Switzerland", "756", 2, 2, 4, 0},
    {"Tajikistan", "762", 2, 2, 6, 0},
    {"Thailand", "764", 2, 2, 5, 0},
    {"Tunisia", "788", 2, 2, 4, 0},
    {"Turkmenistan", "795", 2, 2, 6, 0},
    {"United Kingdom", "826", 3, 3, kAlnum | 6, kAlnum | 7},
    {"United States of America", "840", 2, 2, 5, 9},
    {"Uruguay", "858", 2, 2, 5, 0},
    {"Uzbekistan", "860", 2, 2, 6, 0},
    {"Venezuela", "862", 2, 2, 4, 0},
    {"Viet Nam", "704", 2, 2, 5, 0},
    {"former Yugoslav Rep of Macedonia", "807", 2, 2, 5, 0},
    {"Yugoslavia", "890", 2, 2, 5, 0},
    {"Zambia", "894", 2, 2, 5, 0},
};
// Adding or removing a row has to change this number too, so a line lost or doubled by accident in
// an edit stops the build.
static_assert(std::size(kCountries) == 100);

}  // namespace

// The view points into the constant table, so it stays valid for the whole run and the caller
// frees nothing.
std::span<const tagPOSTCOUNTRYTABLE> CMaxiCode::CountryTable() { return kCountries; }

// The whole code is compared as text, so "12" does not find Algeria's "012", and an empty or
// unknown code gives null. The entry belongs to the table and is not to be freed.
const tagPOSTCOUNTRYTABLE* CMaxiCode::GetCountryTableEntry(std::string_view code) {
  const auto* end = std::end(kCountries);
  // Codes do not ascend along the rows (Egypt's 818 stands between 218 and 222), so a binary
  // search would miss entries; the rows are walked from the top.
  const auto* found =
      std::find_if(std::begin(kCountries), end, [&](const tagPOSTCOUNTRYTABLE& e) { return code == e.code; });
  return found == end ? nullptr : found;
}
