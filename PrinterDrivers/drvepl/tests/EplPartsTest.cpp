/*
 * A single empty test that passes once the binary runs.
 */
#include <gtest/gtest.h>
TEST(EplParts, Placeholder) {}
