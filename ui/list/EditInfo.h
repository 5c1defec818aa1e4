// The in-place cell edit contract shared by the grid list and the auto list: the owner's
// callbacks, the editor widget it made, and the colours of a column, row or cell.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/gdi/GdiTypes.h"

class QString;
class QWidget;

namespace ui {

class EditGrid;

// `flags` is kEditFlags, or kEditFlagsByMouse when a click started the edit; non-zero lets
// the edit start. `text` holds the cell text and may be changed to what the editor shows.
using BeginEditFn = std::function<int(QWidget** editor, int row, int column, QString* text, std::intptr_t rowValue,
                                      EditGrid* list, int flags)>;
// `text` holds the cell text and receives the new one. Result: 0 drops the text, another
// value stores it, kEditResort also sorts again by the column, kEditKeepOpen keeps the edit.
using EndEditFn = std::function<int(QWidget** editor, int row, int column, QString* text, std::intptr_t rowValue,
                                    EditGrid* list, int accept)>;
using CompareFn = std::function<int(std::intptr_t rowValue1, std::intptr_t rowValue2, int column)>;
using ColorFn = std::function<void(std::intptr_t context, int item, int subItem, int selected, COLORREF* text,
                                   COLORREF* background)>;

constexpr int kEditFlags = 1;
constexpr int kEditFlagsByMouse = int(0x80000001u);
constexpr int kEditKeepOpen = -2;
constexpr int kEditResort = -1;
constexpr COLORREF kNoColor = CLR_INVALID;

// Sort flags of a column.
constexpr int kSortAscending = 1;
constexpr int kSortDescending = 2;
constexpr int kSortToggles = 4;

struct EditInfo {
  BeginEditFn begin;
  EndEditFn end;
  QWidget* editor = nullptr;
  bool readOnly = false;
  bool HasHandler() const { return begin || editor; }
};

}  // namespace ui
