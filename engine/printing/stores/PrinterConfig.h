// One configured printer: driver module, driver parameters, port, description (alias),
// printer model and producer. The store keeps 100 of them by slot number.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class clsPrinterConfig {
 public:
  using StringList = std::vector<std::u16string>;

  clsPrinterConfig();
  virtual ~clsPrinterConfig() = default;
  clsPrinterConfig(const clsPrinterConfig& other) { *this = other; }
  // Copies every member including the slot and the read flag, and marks the copy changed.
  clsPrinterConfig& operator=(const clsPrinterConfig& other);

  // Empties the texts and numbers; keeps the slot number.
  void Clear();

  // Copy the text into the buffer (size counts the terminator).
  void GetPort(char16_t* buffer, int size) const;
  void GetDriverName(char16_t* buffer, int size) const;
  void GetDriverParameters(char16_t* buffer, int size) const;
  void GetPrinterDescription(char16_t* buffer, int size) const;
  void GetProducerName(char16_t* buffer, int size) const;
  void GetModelNickName(char16_t* buffer, int size) const;
  const std::u16string& Port() const { return port_; }
  const std::u16string& DriverName() const { return driverName_; }
  const std::u16string& DriverParameters() const { return driverParameters_; }
  const std::u16string& Description() const { return description_; }
  const std::u16string& ProducerName() const { return producerName_; }
  const std::u16string& ModelNickName() const { return modelNickName_; }

  // A non-empty text marks the definition changed; an empty one only empties the member.
  void SetPort(const std::u16string& text);
  void SetDriverParameters(const std::u16string& text);
  void SetPrinterDescription(const std::u16string& text);
  void SetProducerName(const std::u16string& text);
  void SetModelNickName(const std::u16string& text);
  // The module extension ".d32" and what follows are not stored; a name with a character
  // outside 32-126 is stored empty.
  void SetDriverName(const std::u16string& text);

  // Numbers mark the definition changed only when they differ. Texts are decimal.
  void SetPortType(std::uint8_t value);
  void SetPortType(const std::u16string& text);
  void SetCharTable(std::uint8_t value);
  void SetCharTable(const std::u16string& text);
  void SetProducerId(std::uint8_t value);
  void SetProducerId(const std::u16string& text);
  void SetProducerIdLetter(char16_t letter);
  void SetProducerIdLetter(const std::u16string& text);
  std::uint8_t GetPortType() const { return portType_; }
  std::uint8_t GetCharTable() const { return charTable_; }
  std::uint8_t GetProducerId() const { return producerId_; }
  char16_t GetProducerIdLetter() const { return producerIdLetter_; }

  // "%02d" of the producer and its letter ('A' for a letter outside A-Z); empty below size 4.
  void GetManufacturerID(char16_t* buffer, int size) const;
  void SetManufacturerID(const std::u16string& text);

  // Model and parameters of a driver with printer models ("model params").
  std::u16string GetModel() const;
  void GetModel(char16_t* buffer, int size) const;
  std::u16string GetParamsOnly() const;
  void GetParamsOnly(char16_t* buffer, int size) const;
  void SetModelAndParams(const std::u16string& model, const std::u16string& parameters);
  int HasModels() const;

  int GetIndex() const { return HasValidIndex() ? index_ : -1; }
  void SetIndex(int index) { index_ = (index >= 0 && index <= 99) ? index : -1; }
  int HasValidIndex() const { return index_ >= 0 && index_ <= 99; }
  int HasValidName() const { return !driverName_.empty(); }
  int HasDriverName() const { return HasValidName(); }
  int IsValid() const { return HasValidIndex() && HasValidName(); }

  void SetChanged() { changed_ = 1; }
  void ClearChanged() { changed_ = 0; }
  int HasChanged() const { return changed_; }
  void SetReadFromDatabase() {
    readFromDatabase_ = 1;
    changed_ = 0;
  }
  int IsReadFromDatabase() const { return readFromDatabase_; }

  // Appends the ten store keys and their values.
  void GetValuesToArrays(StringList& keys, StringList& values) const;
  // row[0] is the key, row[1] the value; 1 when the key is one of the ten.
  int SetValueFromDbString(const StringList& row);

 private:
  void SetText(std::u16string& member, const std::u16string& text);
  void SetByte(std::uint8_t& member, std::uint8_t value);

  int index_ = -1;
  std::uint8_t portType_ = 0;
  std::u16string port_, driverName_, driverParameters_, description_, producerName_, modelNickName_;
  std::uint8_t charTable_ = 0;
  std::uint8_t producerId_ = 0;
  char16_t producerIdLetter_ = u' ';
  int readFromDatabase_ = 0;
  int changed_ = 0;
};

// Driver names compare without regard to ASCII letter case.
bool DriverNamesEqual(const std::u16string& a, const std::u16string& b);
