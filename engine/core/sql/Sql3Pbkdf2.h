// PBKDF2 with HMAC-SHA1, the derivation of keyed files' keys: the same bytes the crypto
// library gives, but each round is two block compressions on prepared HMAC states
// instead of the library's context copies and clean-ups (a new file's key costs tens of
// thousands of rounds). Nothing is cut: the same rounds, salt and key length.
#pragma once
#include <cstdint>

namespace sql3 {

// Same arguments and result as the crypto library's PKCS5_PBKDF2_HMAC_SHA1: 1 when `out`
// got keyLength bytes, 0 for arguments it refuses.
int Pbkdf2HmacSha1(const char* pass, int passLength, const unsigned char* salt, int saltLength, int rounds,
                   int keyLength, unsigned char* out);

// Whether this processor has the SHA instructions Pbkdf2HmacSha1 is fast with; without
// them the crypto library's own is the faster.
bool Pbkdf2Accelerated();

// The same without the processor's SHA instructions, as on processors that lack them (tests).
int Pbkdf2HmacSha1Portable(const char* pass, int passLength, const unsigned char* salt, int saltLength, int rounds,
                           int keyLength, unsigned char* out);

using Pbkdf2Function = int (*)(const char* pass, int passLength, const unsigned char* salt, int saltLength,
                               int rounds, int keyLength, unsigned char* out);

// Whether `other` gives what Pbkdf2HmacSha1 gives, on a few short derivations (passphrases
// shorter and longer than a block, keys of one and of several digests).
bool Pbkdf2Agrees(Pbkdf2Function other);

}  // namespace sql3
