// Health-industry (HIBC) data of a label's barcode fields: parsing a HIBC text into the
// fixed record, composing it back, a field's data with its input mask, the check and link
// characters, and the variable parts handed to the print-time prompt. Draws nothing.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/language/EngineTextIds.h"
#include "engine/label/barcode/HibcRecord.h"
#include "engine/label/model/LabelMembers.h"
#include "platform/memory/GlobalMem.h"

class CField;

namespace hibc {

enum Form : int { kLicForm = 0, kEanForm = 1 };
enum Kind : int { kPrimary = 0, kSecondary = 1, kConcatenated = 2 };

// The structure types of sGetHIBCStructType.
enum StructType : int {
  kLicPri = 0,
  kLicSec = 1,
  kLicConc = 2,
  kEanPri = 3,
  kEanSec = 4,
  kEan22Conc = 5,
  kEan240Conc = 6,
  kNoStruct = -1,
};

// Language text shown when a secondary has no primary field on its label.

// Code 39's 43 characters in their standard order: the modulo-43 alphabet.
constexpr std::u16string_view kLicAlphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Mod-43 check over every character but the last (its placeholder); characters outside the
// alphabet add nothing.
char16_t CalcLICLink(std::u16string_view text);
// GS1 modulo 10 over every character but the last, weights 3 and 1 from the second-last.
char16_t CalcEANLink(std::u16string_view text);

// Parsers: stop quietly where the text runs out, keeping what they stored.
void HIBC_LIC_TextToStruct(std::u16string_view text, tagHIBC_LIC* record);
void HIBC_EAN_TextToStruct(std::u16string_view text, tagHIBC_EAN* record);
void InitHIBCStructLIC(tagHIBC_LIC* record);
void InitHIBCStructEAN(tagHIBC_EAN* record);

int sGetHIBCStructType(const tagHIBC_Struct& record, int form, int kind);
int HIBC_HasVariableField(const tagHIBC_Struct& record, int form);

// Removes every carriage return and line feed.
void HIBC_StripRN(std::u16string& text);
std::u16string MakeDataFormat(char16_t character, int count);
std::u16string CopyNN(int count);   // count copies of '^'
std::u16string CopyNAN(int count);  // count copies of '\'
// Position of the character in the list; 0 when absent.
int tabIndex(char16_t character, std::u16string_view list);
bool IsCharDigit(char16_t character);
// Digits of the date after a date flag: "2" to "7"; -1 for the others.
int DateDigitsOfFlag(char16_t flag);

}  // namespace hibc

class CHibcBasic : public CLabelMember {
 public:
  using CLabelMember::CLabelMember;

  // Parses the text of a movable block (ignored at 600 characters or more) into a cleared
  // record of that form and sets the form's variable-part mask.
  void HIBC_CreateHIBCStruct(tagHIBC_Struct* record, int mask, int form, plat::HGLOBAL text);
  // The barcode text of the record; `field` is the field that asks (to find its primary).
  void ComposeHIBCStringFromStruct(const tagHIBC_Struct& record, std::u16string& out, int form, int kind,
                                   CField* field);
  // A field's mask and data for kind 0, 1 or 2; both empty where no form applies.
  void sGetFormatHIBC(const tagHIBC_Struct& record, int form, int kind, std::u16string& mask, std::u16string& data);

  // The index-th variable part (in mask-bit order): name, data, prompt mask and whether it
  // may be shorter than its mask. Answers the name's length, 0 when there is no such part.
  int HIBC_GetVarFieldNameLengthAndNameAndDataAndFormat(int form, int index, const tagHIBC_Struct& record,
                                                        std::u16string& name, std::u16string& data,
                                                        std::u16string& mask, int* variableLength) const;
  // Stores an answer into the index-th variable part, cut to the part's capacity.
  void HIBC_PutVariableDataBackToHIBCdata(int form, int index, tagHIBC_Struct& record, std::u16string_view text);

  // Link and check characters placed into a composed text.
  void GetLICSecCheck(std::u16string& text) const;
  void GetEANLink(std::u16string& text) const;
  void GetLICSecLink(std::u16string& text);
  void GetEAN22Link(std::u16string& text);
  void GetEAN22ConcLink(std::u16string& text) const;
  void GetEAN240ConcLink(std::u16string& text) const;

  // The last character of the label's primary HIBC field best matching the reference name;
  // '*' when none.
  char16_t GetPriLink();
  // The same for the field's own name, other fields only; 'L' when none.
  char16_t HIBC_GetPriLink(CField* field);
  // Whether the first barcode field in use carries HIBC primary data.
  bool ExistHIBCField();

  void SetGs1ElementForm(int on) { gs1Form_ = on; }
  void SetSymbology(int number) { symbology_ = number; }

  // A field formatting its own HIBC data (a print-time answer) does so in its own form, not
  // in whatever a composer last set; the composer's settings come back afterwards.
  class FieldForm {
   public:
    FieldForm(CHibcBasic& hibc, int symbology, int gs1Form)
        : hibc_(hibc), symbology_(hibc.symbology_), gs1Form_(hibc.gs1Form_) {
      hibc.symbology_ = symbology;
      hibc.gs1Form_ = gs1Form;
    }
    ~FieldForm() {
      hibc_.symbology_ = symbology_;
      hibc_.gs1Form_ = gs1Form_;
    }
    FieldForm(const FieldForm&) = delete;
    FieldForm& operator=(const FieldForm&) = delete;

   private:
    CHibcBasic& hibc_;
    int symbology_, gs1Form_;
  };
  void SetReferenceFieldName(std::u16string_view name);
  const std::u16string& DisplayText() const { return displayText_; }

 private:
  bool Gs1Form() const { return gs1Form_ != 0 || symbology_ == 113; }
  char16_t BestPrimaryLink(std::u16string_view name, const CField* skip, char16_t none);
  void ShowNoPrimary();
  void SetDisplayText(std::u16string_view first, std::u16string_view rest);

  void FormatLicPri(const tagHIBC_LIC& r, std::u16string& mask, std::u16string& data) const;
  void FormatLicSecBody(const tagHIBC_LIC& r, std::u16string& mask, std::u16string& data) const;
  void FormatEanPri(const tagHIBC_EAN& r, std::u16string& mask, std::u16string& data) const;
  void FormatEan22Body(const tagHIBC_EAN& r, std::u16string& mask, std::u16string& data) const;

  int gs1Form_ = 0;
  int symbology_ = 0;
  std::u16string displayText_;    // at most 72 characters
  std::u16string referenceName_;  // at most 99 characters
};
