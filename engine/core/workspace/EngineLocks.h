// The process's locks on engine state that several client threads share when the engine
// runs without a host main thread: the engine lock every command and request holds, and
// the lock of the printer configurations that running jobs read without the engine lock.
#pragma once
#include <mutex>
#include <optional>
#include <shared_mutex>

// Serialises the engine's work on shared labels, stores and counters when commands arrive
// on several threads without a host main thread; every interpreter of the process (pipe,
// TCP connections, in-process calls) holds it for a command or request. A thread may take
// it again while it holds it.
class EngineLockHeld {
 public:
  EngineLockHeld();
  ~EngineLockHeld();
  EngineLockHeld(const EngineLockHeld&) = delete;
  EngineLockHeld& operator=(const EngineLockHeld&) = delete;
};
// Lets go of the engine lock this thread holds (however often) for work that must not hold
// every other client (a print job writing to its printer, a label of one client loading
// or drawing), and takes it back at the end. Nothing else may be waited for while it is
// let go and taken back.
class EngineLockReleased {
 public:
  EngineLockReleased();
  ~EngineLockReleased();
  EngineLockReleased(const EngineLockReleased&) = delete;
  EngineLockReleased& operator=(const EngineLockReleased&) = delete;

 private:
  int depth_;
};

// The printer configurations are read by work that does not hold the engine lock: it holds
// them for reading, and a request that reloads or changes them waits for that work without
// the engine lock, so that other clients are served meanwhile.
class PrinterStoreReading {
 public:
  PrinterStoreReading();

 private:
  std::shared_lock<std::shared_mutex> lock_;
};
class PrinterStoreWriting {
 public:
  PrinterStoreWriting();

 private:
  std::unique_lock<std::shared_mutex> lock_;
};

// Work on a label that one client alone reaches, done without the engine lock: the
// printer configurations are held for reading meanwhile. Declared after anything the
// work needs under the engine lock, and ended before the engine lock is needed again.
class OneClientLabelWork {
 public:
  // Without `alone` (a label other clients share) nothing is let go.
  explicit OneClientLabelWork(bool alone);

 private:
  struct Parts {
    EngineLockReleased released;
    PrinterStoreReading configurations;
  };
  std::optional<Parts> parts_;
};
