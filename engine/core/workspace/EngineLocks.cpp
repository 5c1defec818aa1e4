#include "engine/core/workspace/EngineLocks.h"

namespace {
std::recursive_mutex& EngineLock() {
  static std::recursive_mutex lock;
  return lock;
}
thread_local int t_engineDepth = 0;  // how often this thread holds the engine lock

std::shared_mutex& PrinterStoreLock() {
  static std::shared_mutex lock;
  return lock;
}
}  // namespace

EngineLockHeld::EngineLockHeld() {
  EngineLock().lock();
  ++t_engineDepth;
}

EngineLockHeld::~EngineLockHeld() {
  --t_engineDepth;
  EngineLock().unlock();
}

EngineLockReleased::EngineLockReleased() : depth_(t_engineDepth) {
  for (int i = 0; i < depth_; ++i) EngineLock().unlock();
  t_engineDepth = 0;
}

EngineLockReleased::~EngineLockReleased() {
  for (int i = 0; i < depth_; ++i) EngineLock().lock();
  t_engineDepth = depth_;
}

PrinterStoreReading::PrinterStoreReading() : lock_(PrinterStoreLock()) {}

PrinterStoreWriting::PrinterStoreWriting() {
  // the engine lock is taken back once the store is held: work that reads the store never
  // waits for the engine lock meanwhile, so the order cannot cross
  EngineLockReleased released;
  lock_ = std::unique_lock(PrinterStoreLock());
}

OneClientLabelWork::OneClientLabelWork(bool alone) {
  // the engine lock goes first: the store is never waited for while it is held
  if (alone) parts_.emplace();
}
