// The lists a module fills for its caller: a list box, a combo box or a tree control that
// the caller owns. A caller registers an adapter over its control and hands the module the
// opaque handle it gets; the module looks the handle up, so a value that names no
// registered control is refused ("not a window") instead of being used.
#pragma once
#include <memory>
#include <string_view>

namespace plat {

class IListSink {
 public:
  enum class Kind { ListBox, ComboBox, Tree };
  virtual ~IListSink() = default;
  virtual Kind GetKind() const = 0;
  // List and combo box: appends the text, with a text the entry carries as its item data
  // (empty: none); the new entry's index, or -1.
  virtual int AddString(std::u16string_view text, std::u16string_view itemData) = 0;
  // Tree: inserts the text as a child of the parent item, sorted among its siblings, with
  // the image as normal and selected image; the new item, or null when the parent is no
  // item of this tree.
  virtual void* InsertItem(void* parent, std::u16string_view text, int image) = 0;
};

using ListSinkHandle = void*;

// A handle for the adapter; null for a null adapter.
ListSinkHandle RegisterListSink(std::shared_ptr<IListSink> sink);
// The handle's adapter, or null for a handle that names none (null, removed, forged).
std::shared_ptr<IListSink> FindListSink(ListSinkHandle handle);
void UnregisterListSink(ListSinkHandle handle);

}  // namespace plat
