// The clipboard pair of a field kind, written once. A kind derives from
// CFieldClip<Kind, Base> (Base: its copy step, CFieldCopies<Kind> or the like), befriends it
// and gives its type part:
//   std::size_t ClipBlockBytes() const           the type part's length;
//   void WriteClipBlock(std::uint8_t* out) const fills that many bytes;
// or, where the type part is one record as it is in memory, only Record& ClipRecord().
// A kind whose long data is its content block derives from CFieldClipContent instead, which
// also pastes; it gives besides:
//   void ReadClipBlock(const std::uint8_t* in)   takes the type part (or ClipRecord());
//   static constexpr char16_t kClipNoMemory[]    the host's message when no block is to be had.
// The pasted field keeps its own data object and bitmap record members and drops a name that
// another field of the label already has.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/label/files/FieldClip.h"
#include "engine/label/model/Field.h"

template <class Kind, class Base>
class CFieldClip : public Base {
 public:
  using Base::Base;

  plat::HGLOBAL FieldMakeClipFieldData(long* size, plat::HGLOBAL block) override {
    Kind& self = static_cast<Kind&>(*this);
    return fieldclip::AppendTypePart(
        block, self.ClipBlockBytes(), [&](std::uint8_t* part) { self.WriteClipBlock(part); }, size, this->label_,
        this->rec_.name);
  }

 protected:
  // The steps of a kind whose type part is its ClipRecord() byte for byte.
  std::size_t ClipBlockBytes() { return sizeof(Self().ClipRecord()); }
  void WriteClipBlock(std::uint8_t* out) { std::memcpy(out, &Self().ClipRecord(), ClipBlockBytes()); }
  void ReadClipBlock(const std::uint8_t* in) { std::memcpy(&Self().ClipRecord(), in, ClipBlockBytes()); }

 private:
  Kind& Self() { return static_cast<Kind&>(*this); }
};

template <class Kind, class Base>
class CFieldClipContent : public CFieldClip<Kind, Base> {
 public:
  using CFieldClip<Kind, Base>::CFieldClip;

  void PasteField(const tagCLIP_FIELD* record) override {
    if (!record) return;
    Kind& self = static_cast<Kind&>(*this);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
    std::vector<std::uint8_t> part(self.ClipBlockBytes());
    plat::HGLOBAL text = nullptr;
    if (!fieldclip::ReadContentAndPart(bytes, part.data(), part.size(), &text, this->label_, Kind::kClipNoMemory,
                                       this->rec_.name))
      return;
    self.ReadClipBlock(part.data());
    fieldclip::ReadRecord(this->rec_, bytes + fieldclip::kHeadBytes);
    this->MultiLineDeleteObject();
    this->rec_.dataObject = text;
    this->ClearFieldNameIfAlreadyExists(this->rec_.name);
  }
};
