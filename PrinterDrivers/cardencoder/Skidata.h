// SKIDATA access cards: ISO 15693 tags whose 4-byte pages hold a small directory of tagged
// entries, each with a dated data area growing down from the directory's end value. A lock
// card carries the lock-code entry (tag 56 43, 48 bytes) and the text entry (tag 4C 43, 28
// bytes packed from the lock records).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/cardencoder/BlockTransport.h"

namespace cardenc {

inline constexpr int kSkidataPages = 200;  // the card image in memory

// A page's 4 bytes as a word, byte 0 in bits 0-7; and back.
std::uint32_t PageWord(std::string_view pageText);
std::string PageText(std::uint32_t word);

struct SkidataEntry {
  bool headerFlag = false;
  std::uint8_t tag1 = 0, tag2 = 0;
  int lengthClass = 0;
  int year = 0, month = 0, day = 0;
  int address = 0;
  int length = 0;  // bytes
  std::vector<std::uint8_t> data;
};

struct SkidataDirectory {
  int error = 0;  // 1-3, 5, 6 layout faults, 7 a date that is not one, 8 outside the image
  std::vector<SkidataEntry> mainEntries, secondEntries;
  int endValue = -1;
  int secondEndValue = -1;
};

// The two header words of a date text (YYYYMMDD...): month count since January 1996 and day.
bool ReadSkidataDate(std::string_view endDate, int* monthCount, int* day);
std::uint32_t SkidataHeaderWord(int monthCount, int day);

bool ParseSkidataImage(const std::uint32_t* words, int count, SkidataDirectory* dir);

std::vector<std::uint8_t> PackSkidataText(std::size_t outLength, std::string_view hexText);
std::string UnpackSkidataText(const std::uint8_t* bytes, std::size_t count);
// The text kept in the text entry of an image; empty when there is none.
std::string SkidataText(const std::uint32_t* words, int count);

// Writes both entries of a lock card: lockHex exactly 96 hexadecimal digits, packed 28 bytes.
bool WriteSkidataCard(BlockTransport& t, std::string_view lockHex, std::string_view endDate,
                      const std::vector<std::uint8_t>& packed, int* error);
// The lock code (from position 24) and the lock records of the card data's MAD text.
bool EncodeSkidataCard(BlockTransport& t, std::string_view lockCode, std::string_view cardData,
                       std::string_view endDate, int* error);

}  // namespace cardenc
