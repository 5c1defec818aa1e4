// Label variables: a name plus a data object of one of five kinds (printer variable, fixed
// text, date and time, counter, concatenation). Each data object keeps its settings in a
// fixed-size block and travels as compact JSON text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"

class CLabel;
class CLabelVariable;

enum LabelVariableType {
  kVarPrinter = 1,
  kVarFixedText = 2,
  kVarDateTime = 3,
  kVarCounter = 4,
  kVarConcatenate = 5,
};

class CLabelVariable_Common {
 public:
  virtual ~CLabelVariable_Common() = default;
  CLabelVariable_Common(const CLabelVariable_Common&) = delete;
  CLabelVariable_Common& operator=(const CLabelVariable_Common&) = delete;

  // The JSON text, at most size - 1 characters and the terminator.
  virtual void GetJsonStringFromData(char16_t* out, int size) const = 0;
  virtual void SetDataFromJsonString(const char16_t* json) = 0;
  // A new object with the same block, global flag and name.
  virtual CLabelVariable_Common* Clone() const = 0;
  virtual int GetType() const = 0;
  const char16_t* GetTypeName() const { return GetNameFromType(GetType()); }
  int GetGuiNameTextID() const { return GetGroupTextIdFromType(GetType()); }
  // The value shown for the variable, at most size - 1 characters and the terminator.
  virtual void ToString(char16_t* out, int size) const = 0;
  virtual COLORREF GetGuiColor() const = 0;

  const void* GetDataStart(int* size) const {
    if (size) *size = blockSize_;
    return block_;
  }
  int IsDataDifferent(const CLabelVariable_Common* other) const;
  const char16_t* GetName() const { return name_ ? name_ : u""; }
  void SetName(const char16_t* name) { name_ = name; }
  int GetGlobal() const { return global_; }
  void SetGlobal(int global) { global_ = global ? 1 : 0; }

  // The type table: the type of an exactly equal name, else -1; the name of a type, else
  // the empty text; the group text of a type, else 0.
  static int GetTypeFromName(const char16_t* name);
  static const char16_t* GetNameFromType(int type);
  static int GetGroupTextIdFromType(int type);
  // A new data object of types 1 to 5 with its construction values; null for others.
  static CLabelVariable_Common* Create(int type, CLabel* label);

  // Why a stored settings text cannot be read ("nested deeper than ..."); empty when it
  // can. An empty text reads as the defaults.
  static std::string SettingsProblem(const char16_t* json);
  // The JSON convenience form of GetJsonStringFromData.
  std::u16string Json() const;
  std::u16string Value() const;

 protected:
  CLabelVariable_Common(void* block, int size) : block_(block), blockSize_(size) {}
  void CopyCommonFrom(const CLabelVariable_Common& other);

 private:
  void* block_;
  std::int32_t blockSize_;
  std::int32_t global_ = 0;
  const char16_t* name_ = nullptr;  // the owning CLabelVariable's name; not owned
};

// The data blocks keep their little-endian layout and sizes.
struct PrinterVariableData {
  std::int32_t ID;
  char16_t Prompt[100];
  char16_t OperatorSample[100];
  std::int32_t MinLength, MaxLength, Numeric, UpdateEveryPrint;
};
static_assert(sizeof(PrinterVariableData) == 420);

struct CounterVariableData {
  std::int32_t Digits, Step, Group, GroupType, SuppressZeros, Option;
  char16_t StartValue[20];
};
static_assert(sizeof(CounterVariableData) == 64);

class CLabelVariable_PrinterVariable : public CLabelVariable_Common {
 public:
  CLabelVariable_PrinterVariable() : CLabelVariable_Common(&data, sizeof data) { InitData(); }
  void InitData();
  void GetJsonStringFromData(char16_t* out, int size) const override;
  void SetDataFromJsonString(const char16_t* json) override;
  CLabelVariable_Common* Clone() const override;
  int GetType() const override { return kVarPrinter; }
  void ToString(char16_t* out, int size) const override { GetTemplateData(out, size); }
  COLORREF GetGuiColor() const override { return RGB(152, 251, 152); }

  PrinterVariableData data{};

 protected:
  void GetTemplateData(char16_t* out, int size) const;
};

class CLabelVariable_FixedText : public CLabelVariable_Common {
 public:
  static constexpr int kChars = 301;
  CLabelVariable_FixedText() : CLabelVariable_Common(text, sizeof text) { InitData(); }
  // At most 300 characters are kept.
  explicit CLabelVariable_FixedText(const char16_t* value);
  void InitData();
  void GetJsonStringFromData(char16_t* out, int size) const override;
  void SetDataFromJsonString(const char16_t* json) override;
  CLabelVariable_Common* Clone() const override;
  int GetType() const override { return kVarFixedText; }
  void ToString(char16_t* out, int size) const override;
  COLORREF GetGuiColor() const override { return RGB(64, 0, 0); }

  char16_t text[kChars]{};
};

class CLabelVariable_DateTime : public CLabelVariable_Common {
 public:
  static constexpr int kChars = 100;
  explicit CLabelVariable_DateTime(CLabel* label) : CLabelVariable_Common(format, sizeof format), label_(label) {
    InitData();
  }
  void InitData();
  void GetJsonStringFromData(char16_t* out, int size) const override;
  void SetDataFromJsonString(const char16_t* json) override;
  CLabelVariable_Common* Clone() const override;
  int GetType() const override { return kVarDateTime; }
  // The format with its date escapes expanded with the label's print time.
  void ToString(char16_t* out, int size) const override;
  COLORREF GetGuiColor() const override { return RGB(135, 206, 250); }

  char16_t format[kChars]{};

 private:
  CLabel* label_;
};

class CLabelVariable_Counter : public CLabelVariable_Common {
 public:
  explicit CLabelVariable_Counter(CLabel* label) : CLabelVariable_Common(&data, sizeof data), label_(label) {
    InitData();
  }
  void InitData();
  void GetJsonStringFromData(char16_t* out, int size) const override;
  // Members that are absent keep their values, except the global flag.
  void SetDataFromJsonString(const char16_t* json) override;
  CLabelVariable_Common* Clone() const override;
  int GetType() const override { return kVarCounter; }
  void ToString(char16_t* out, int size) const override;
  COLORREF GetGuiColor() const override { return RGB(192, 192, 192); }

  CounterVariableData data{};

 private:
  CLabel* label_;
};

class CLabelVariable_Concatenate : public CLabelVariable_Common {
 public:
  static constexpr int kChars = 302;
  explicit CLabelVariable_Concatenate(CLabel* label)
      : CLabelVariable_Common(format, sizeof format), label_(label) {
    InitData();
  }
  void InitData();
  void GetJsonStringFromData(char16_t* out, int size) const override;
  void SetDataFromJsonString(const char16_t* json) override;
  CLabelVariable_Common* Clone() const override;
  int GetType() const override { return kVarConcatenate; }
  // The values of the parts, joined.
  void ToString(char16_t* out, int size) const override;
  // The window colour of the desktop's usual light theme.
  COLORREF GetGuiColor() const override { return RGB(255, 255, 255); }

  // The parts of a format: temporary variables (clones of the named ones, or fixed texts);
  // null when no part was made. EraseTemporaryVariableVector destroys them.
  std::vector<CLabelVariable*>* ParseConcateFormatToVariableVector(const char16_t* text) const;
  static void EraseTemporaryVariableVector(std::vector<CLabelVariable*>* parts);
  // "$(" name ")", or "$[" name "]" for a global variable.
  static void GetPlaceholderName(char16_t* out, int size, const char16_t* name, int global);

  char16_t format[kChars]{};

 protected:
  // 1 and the name and global flag when the token is a placeholder.
  static int DecodePlaceHolder(const char16_t* token, char16_t* name, int size, int& global);

 private:
  CLabel* label_;
};

class CLabelVariable {
 public:
  static constexpr int kNameChars = 300;
  // Keeps at most 299 characters of the name; owns the data object.
  CLabelVariable(const char16_t* name, CLabelVariable_Common* data);
  ~CLabelVariable();
  CLabelVariable(const CLabelVariable&) = delete;
  CLabelVariable& operator=(const CLabelVariable&) = delete;

  void SetName(const char16_t* name);
  const char16_t* GetName() const { return name_; }
  // Copies the name into outName when given (at most size - 1 characters) and answers the data.
  CLabelVariable_Common* GetAllVariableData(char16_t* outName, int size) const;
  CLabelVariable_Common* GetCommonVariable() const { return data_; }

 private:
  char16_t name_[kNameChars]{};
  CLabelVariable_Common* data_;
};
