#include "platform/ui/ListSink.h"

#include "platform/memory/GenerationHandles.h"

namespace plat {

namespace {

GenerationHandles<IListSink, 0x5157A5A5u>& Sinks() {
  static GenerationHandles<IListSink, 0x5157A5A5u> sinks;
  return sinks;
}

}  // namespace

ListSinkHandle RegisterListSink(std::shared_ptr<IListSink> sink) { return Sinks().Open(std::move(sink)); }

std::shared_ptr<IListSink> FindListSink(ListSinkHandle handle) { return Sinks().Find(handle); }

void UnregisterListSink(ListSinkHandle handle) { Sinks().Close(handle); }

}  // namespace plat
