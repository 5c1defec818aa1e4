// Requests that change the fields of the current label: add and delete them, move, size
// and turn them, set their contents and database columns, and highlight them.
#include <cstring>

#include "engine/core/undo/UndoRedo.h"
#include "engine/core/workspace/LabelTools.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/control/SrvExtProg.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/NewFieldDefaults.h"
#include "engine/remote/RequestHandlers.h"
#include "platform/memory/GlobalMem.h"

namespace remotereq {

namespace {

constexpr std::size_t kFieldEditingNameBytes = 150;
constexpr std::size_t kText1Bytes = 200;
constexpr std::size_t kText2Bytes = 5000;
constexpr std::size_t kPatchBytes = 500;
constexpr int kLockedBit = 0x8000, kDisabledBit = 0x4000, kPrePrintedBit = 0x2000;

std::optional<std::string> NameArg(CommandCall& c) { return Token(c.args, kFieldEditingNameBytes); }

CField* NamedField(CommandCall& c) {
  std::optional<std::string> name = NameArg(c);
  return name ? FieldByName(c, *name) : nullptr;
}

// Data kinds 1 to 6: the data type character and the database choice.
bool DataKind(int kind, char& type, int& database) {
  static const struct {
    char type;
    int database;
  } kinds[] = {{' ', 0}, {'!', 0}, {'#', 2}, {'#', 1}, {'"', 0}, {'#', 3}};
  if (kind < 1 || kind > 6) return false;
  type = kinds[kind - 1].type;
  database = kinds[kind - 1].database;
  return true;
}

}  // namespace

int AddNewOrvaneField(CommandCall& c, int flags, const RECT& rect, const std::u16string& name, int kind,
                      const std::u16string& text1, const std::u16string& text2) {
  CLabel* label = c.label;
  if (!label) return -1;
  const int type = flags & ~(kLockedBit | kDisabledBit | kPrePrintedBit);
  char dataType = 0;
  int database = 0;
  if (type < kFieldText || type > kFieldRtfText || type == kFieldNone || !DataKind(kind, dataType, database)) return -1;
  CField* field = label->GetNewFieldFromType(type);
  if (!field) return -1;
  // a symbol gets the module size and kind a new field of the designer gets: its
  // constructor's leave nothing that prints
  newfield::PrepareNewSymbolField(*field);
  // kinds that keep their content in a block of their own hand it over to be installed
  if (plat::HGLOBAL block = field->AddDataToField(BYTE(dataType), BYTE(database), text1.c_str(), text2.c_str())) {
    field->MultiLineDeleteObject();
    field->Record().dataObject = block;
  }
  NewFieldBook& book = c.ep.NewFields();
  book.Open(*label);
  const int number = book.NextNumber();
  // a client adding many fields has the arrays rebuilt once, when next read
  if (!label->FieldList().FldAddEx(field, 0, CFieldList::kRefreshOnRead)) {
    delete field;
    return -1;
  }
  // the new field is known by itself, never by a name another field might hold
  field->SetFieldName(name.c_str());
  field->SetLocked(flags & kLockedBit);
  field->SetDisabledPrint((flags & kDisabledBit) ? 1 : 0);
  field->SetPrePrinted((flags & kPrePrintedBit) ? 1 : 0);
  field->Record().box = rect;
  book.Added(*field);
  // its number among the valid fields, the last of them
  return field->IsValidField() ? number : -1;
}

int AddNewField(CommandCall& c) {
  Reply(c, "-1");
  int numbers[5];
  for (int& n : numbers) {
    std::optional<int> v = Number(c.args);
    if (!v) return 1;
    n = *v;
  }
  std::optional<std::string> name = NameArg(c);
  std::optional<int> kind = Number(c.args);
  std::optional<std::string> text1 = Token(c.args, kText1Bytes);
  std::string text2;
  if (c.args.Rest(text2, kText2Bytes + 2) == CommandArgs::Got::kTooLong) return 1;
  if (!text2.empty() && text2.front() == '"') text2.erase(0, 1);
  if (!text2.empty() && text2.back() == '"') text2.pop_back();
  if (!name || !kind || !text1 || text2.size() > kText2Bytes) return 1;
  if (!name->empty() && c.label) {
    // a name of "#" and a number may name a field by its number: the label's own search
    NewFieldBook& book = c.ep.NewFields();
    book.Open(*c.label);
    if ((*name)[0] == '#' ? FieldByName(c, *name) != nullptr : book.Taken(Widen(*name))) return 1;
  }
  const RECT rect{numbers[1], numbers[2], numbers[3], numbers[4]};
  ReplyNumber(c, AddNewOrvaneField(c, numbers[0], rect, Widen(*name), *kind, Widen(*text1), Widen(text2)));
  return 1;
}

int DeleteField(CommandCall& c) {
  CField* f = NamedField(c);
  const bool removed = f && c.label->DeleteField(f);
  if (removed) {
    // the list no longer holds it and the history must not point at it
    c.label->UndoRedo().ClearAll();
    delete f;
  }
  Reply(c, removed ? "1" : "0");
  return 1;
}

int SetFieldRotation(CommandCall& c) {
  Reply(c, "0");
  CField* f = NamedField(c);
  std::optional<int> degrees = Number(c.args);
  if (!f || !degrees || *degrees < 0 || *degrees > 270 || *degrees % 90) return 1;
  const int target = *degrees / 90;
  const int current = f->Record().rotation;
  if (current >= 0) {
    int turns = target >= (current & 3) ? target - (current & 3) : target - (current & 3) + 4;
    for (; turns > 0 && (f->Record().rotation & 3) != target; --turns) {
      const int before = f->Record().rotation;
      c.label->rotateField(f, 0, 0);
      if (f->Record().rotation == before) break;  // a field that does not turn
    }
  }
  Reply(c, "1");
  return 1;
}

int SetFieldSize(CommandCall& c) {
  Reply(c, "0");
  CField* f = NamedField(c);
  std::optional<int> width = Number(c.args), height = Number(c.args);
  if (!f || !width || !height) return 1;
  RECT& box = f->Record().box;
  if (*width >= 0) box.right = box.left + (*width ? *width : 1);
  if (*height >= 0) box.bottom = box.top + (*height ? *height : 1);
  Reply(c, "1");
  return 1;
}

namespace {
int SetPos(CommandCall& c, int vertical) {
  std::optional<std::string> name = NameArg(c);
  if (vertical && c.args.Position()[0] == ',') c.args = CommandArgs(c.args.Position() + 1);
  std::optional<int> position = Number(c.args);
  if (!position) return 0;
  Reply(c, c.label && name &&
                   c.label->SrvExtProg().ExtHandleSetFieldXYpos(Widen(*name).c_str(), *position, vertical)
               ? "1"
               : "0");
  return 1;
}

int IdSetPos(CommandCall& c, int vertical) {
  std::optional<int> number = Number(c.args), position = Number(c.args);
  if (!c.label || !number || !position) return 0;
  CField* f = c.label->GetArrayPosFromLogicalField(*number);
  if (!f) {
    Reply(c, "0");
    return 1;
  }
  RECT& box = f->Record().box;
  if (vertical) {
    box.bottom = *position + (box.bottom - box.top);
    box.top = *position;
  } else {
    box.right = *position + (box.right - box.left);
    box.left = *position;
  }
  RefreshLabelView(c, *c.label);
  Reply(c, "1");
  return 1;
}
}  // namespace

int SetXPos(CommandCall& c) { return SetPos(c, 0); }
int SetYPos(CommandCall& c) { return SetPos(c, 1); }
int IdSetXPos(CommandCall& c) { return IdSetPos(c, 0); }
int IdSetYPos(CommandCall& c) { return IdSetPos(c, 1); }

int SetFieldContent(CommandCall& c) {
  std::optional<std::string> name = NameArg(c), text1 = Token(c.args, kText2Bytes), text2 = Token(c.args, kText2Bytes);
  Reply(c, c.label && name && text1 && text2 &&
                   c.label->SrvExtProg().HandleSetFieldContent(Widen(*name).c_str(), Widen(*text1).c_str(),
                                                               Widen(*text2).c_str())
               ? "1"
               : "0");
  return 1;
}

int SetDbFieldName(CommandCall& c) {
  std::optional<std::string> name = NameArg(c), column = Token(c.args, kFieldEditingNameBytes);
  Reply(c, c.label && name && column &&
                   c.label->SrvExtProg().SetDatabaseFieldName(Widen(*name).c_str(), Widen(*column).c_str())
               ? "1"
               : "0");
  return 1;
}

int PatchData(CommandCall& c) {
  CField* f = NamedField(c);
  std::string data;
  const bool fits = c.args.Rest(data, kPatchBytes) != CommandArgs::Got::kTooLong;
  Reply(c, f && fits && f->PatchFieldWithData(Widen(data).c_str()) ? "1" : "0");
  return 1;
}

int EditField(CommandCall& c) {
  // the engine has no field dialogs
  Reply(c, "0");
  return 1;
}

int HiliteField(CommandCall& c) {
  CField* f = NamedField(c);
  std::optional<int> on = Number(c.args), first = Number(c.args), second = Number(c.args);
  Reply(c, f && on && first && second && f->HiLiteField(*on != 0, *first, *second) ? "1" : "0");
  return 1;
}

namespace {
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

int MultiHiliteField(CommandCall& c) {
  Reply(c, "0");
  std::optional<std::string> name = NameArg(c);
  if (!c.label || !name) return 0;
  if (*name == "***") {
    c.label->MultiHilite_RemoveAll();
    Reply(c, "1");
    return 1;
  }
  CField* f = FieldByName(c, *name);
  auto* text = f && f->Record().fieldType == kFieldText ? dynamic_cast<CFldSingleLineText*>(f) : nullptr;
  if (!text) return 0;
  text->HilitePosClear();
  const char* p = c.args.Position();
  while (*p == ' ') ++p;
  int added = 0;
  for (; p[0] && p[1]; p += 2) {
    const int high = HexDigit(p[0]), low = HexDigit(p[1]);
    if (high < 0 || low < 0) break;
    text->HilitePosAdd(std::uint8_t(high * 16 + low));
    ++added;
  }
  if (!added) return 0;
  Reply(c, "1");
  return 1;
}

int SetMultiHiliteColor(CommandCall& c) {
  std::optional<int> index = Number(c.args), first = Number(c.args), second = Number(c.args);
  if (!index || !first || !second || *index < CLabelTools::kFirstHilite) return 0;
  // an index past the table is refused, never written
  if (*index > CLabelTools::kLastHilite) return 0;
  CWorkspace* ws = c.ep.Workspace();
  if (!ws) return 0;
  ws->LabelTools().SetMultiHilite_RGB(*index, std::uint32_t(*first), std::uint32_t(*second));
  Reply(c, "1");
  return 1;
}

}  // namespace remotereq
