// Two fields answer alike through the property face over a range of ids: whether each has
// the property, and its value.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/label/files/PropText.h"
#include "engine/label/model/Field.h"

namespace facetest {

inline void ExpectSameProperties(const CField& read, const CField& written, int first, int last) {
  for (int id = first; id <= last; ++id) {
    SCOPED_TRACE(id);
    proptext::PropValue mine, back;
    ASSERT_EQ(read.GetProperty(id, back), written.GetProperty(id, mine));
    EXPECT_EQ(back.number, mine.number);
    EXPECT_EQ(std::u16string(back.wide), std::u16string(mine.wide));
  }
}

}  // namespace facetest
