// The table of live handles: every device context and drawing object the layer hands out
// is entered here, and every call looks its handles up before touching them, so a freed,
// forged or foreign handle (a pointer that is no handle, or a handle of another kind) is
// refused without reading through it. A call holds what it looked up against deletion
// until it returns: deleting an object (or a context) that a call on another thread is
// using, or that a context holds selected, is refused.
#pragma once
#include <atomic>
#include <type_traits>

#include "platform/gdi/GdiTypes.h"

namespace plat::gdi {

enum class HandleKind : std::uint8_t { Dc, Object };

void TrackHandle(const void* h, HandleKind kind);
// Takes a handle out of the table unless a call holds it (`busy` above 0) or it is held
// selected (`selected` above 0): false then, and when it was not live.
bool ForgetHandle(const void* h, const std::atomic<int>* busy, const std::atomic<int>* selected);
// Looks a handle up and, when live and of `kind`, raises `busyOf(h)`; null otherwise.
void* BorrowHandle(const void* h, HandleKind kind, std::atomic<int>& (*busyOf)(void*));

template <class T>
T* Track(T* h) {
  if (h) TrackHandle(h, std::is_same_v<T, DeviceContext> ? HandleKind::Dc : HandleKind::Object);
  return h;
}

template <class T>
struct HandleTraits;

// A handle as one call uses it: null when the caller's handle is not a live handle of the
// wanted kind; converts to the plain pointer, so the call's code reads as before.
template <class T>
class Held {
 public:
  explicit Held(T* h) : arg_(h) {
    if (h) p_ = static_cast<T*>(BorrowHandle(h, HandleTraits<T>::kTable, &HandleTraits<T>::Busy));
    if (p_ && !HandleTraits<T>::Accepts(*p_)) {
      HandleTraits<T>::Busy(p_).fetch_sub(1);
      p_ = nullptr;
    }
  }
  ~Held() {
    if (p_) HandleTraits<T>::Busy(p_).fetch_sub(1);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  operator T*() const { return p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  // A handle was given but is no live one (as opposed to none given).
  bool Bad() const { return arg_ && !p_; }

 private:
  T* arg_;
  T* p_ = nullptr;
};

template <>
struct HandleTraits<DeviceContext> {
  static constexpr HandleKind kTable = HandleKind::Dc;
  static std::atomic<int>& Busy(void* p);
  static bool Accepts(const DeviceContext&) { return true; }
};

template <class T>
struct ObjectTraits {
  static constexpr HandleKind kTable = HandleKind::Object;
  static std::atomic<int>& Busy(void* p) { return static_cast<Object*>(p)->busy; }
};
template <>
struct HandleTraits<Object> : ObjectTraits<Object> {
  static bool Accepts(const Object&) { return true; }
};
#define PLAT_GDI_OBJECT_TRAITS(Type)                                         \
  template <>                                                                \
  struct HandleTraits<Type> : ObjectTraits<Type> {                           \
    static bool Accepts(const Object& o) { return o.kind == ObjKind::Type; } \
  };
PLAT_GDI_OBJECT_TRAITS(Pen)
PLAT_GDI_OBJECT_TRAITS(Brush)
PLAT_GDI_OBJECT_TRAITS(Font)
PLAT_GDI_OBJECT_TRAITS(Bitmap)
PLAT_GDI_OBJECT_TRAITS(Palette)
PLAT_GDI_OBJECT_TRAITS(Region)
#undef PLAT_GDI_OBJECT_TRAITS

}  // namespace plat::gdi
