// The card encoder as plain functions over an opaque handle, so that the card printer
// drivers need nothing of the classes behind it. Texts are 8-bit and zero-terminated; every
// text out comes with the size of its buffer and is cut to fit. Results: 1 success, 0
// failure, unless said otherwise.
#pragma once
#include <cstddef>
#include <cstdint>

struct RfidEncoderHandle;

// A handle without a reader; its settings (keys by secret id, an extra reader row, the log)
// come from the encoder settings file, its log goes to the user's state folder.
RfidEncoderHandle* cRfidEncoder_Create();
// Frees the handle, and a reader still open with it.
void cRfidEncoder_Free(RfidEncoderHandle* h);
// 1 at once when a reader is open; else the index-th known reader, its name copied out.
int cRfidEncoder_OpenReader(RfidEncoderHandle* h, int index, char* nameOut, std::size_t nameSize);
int cRfidEncoder_OpenReaderByName(RfidEncoderHandle* h, const char* pattern);
int cRfidEncoder_CloseReader(RfidEncoderHandle* h);
// Position 0 builds the list of known readers anew; the result is the next position, -1
// after the last name.
int cRfidEncoder_ListReaders(RfidEncoderHandle* h, int position, char* nameOut, std::size_t nameSize);
int cRfidEncoder_PollCard(RfidEncoderHandle* h);
int cRfidEncoder_DisconnectCard(RfidEncoderHandle* h);
int cRfidEncoder_GetCardType(RfidEncoderHandle* h, char* nameOut, std::size_t nameSize);
int cRfidEncoder_GetCardId(RfidEncoderHandle* h, char* out, std::size_t size);
// The ATR as hexadecimal text; the result is its length in bytes (0 before any card).
int cRfidEncoder_GetAtr(RfidEncoderHandle* h, char* out, std::size_t size);
// The last error text once; its length, 0 when there is none.
int cRfidEncoder_GetLastError(RfidEncoderHandle* h, char* out, std::size_t size);
int cRfidEncoder_SetSectorKey(RfidEncoderHandle* h, int keyA, const char* key, int sector);
int cRfidEncoder_ReadBlock(RfidEncoderHandle* h, int sector, int block, char* out, std::size_t size,
                           std::uint32_t* status);
int cRfidEncoder_WriteBlock(RfidEncoderHandle* h, int sector, int block, const char* text, std::uint32_t* status);
int cRfidEncoder_EncodeCard(RfidEncoderHandle* h, const char* cardData, const char* lockCode, const char* endDate,
                            int timeLox, int hasLockRecord, char* message, std::size_t messageSize);
int cRfidEncoder_ExpandLockCodes(RfidEncoderHandle* h, char* out, std::size_t size, const char* lockCode,
                                 const char* lockDataText);
int cRfidEncoder_IsSkidataCard(int cardType);
// The text of an image's text entry; its length, 0 when there is none.
int cRfidEncoder_GetSkidataText(const std::uint32_t* words, int count, char* out, std::size_t size);
