// Session handles: a locked memory block holding the check word, the block's own memory
// handle and the session. Live handles are kept in a table, so a closed or forged handle
// is refused before anything behind it is read.
#pragma once
#include <cstdint>

#include "modules/dblink/entry/DbCon.h"

class DbConSession;

struct DbConHandleBlock {
  std::uint32_t checkWord;
  plat::HGLOBAL memory;
  DbConSession* session;
};

constexpr std::uint32_t kDbConCheckWord = 0x55AA9966;

// A new handle for the session (which it then owns); null when no block can be had.
DbConHandle NewDbConHandle(DbConSession* session);
// The handle's session, or null for a null, closed or forged handle.
DbConSession* DbConSessionOf(DbConHandle h);
// Takes the handle out of the table and frees its block; returns the session, now owned
// by the caller, or null for a handle that was not live.
DbConSession* ReleaseDbConHandle(DbConHandle h);
