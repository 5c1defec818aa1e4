// The main function of every test program: tests run without a display, and leaks of
// libraries we do not own are not reported as ours.
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libQt6\n"
         "leak:libdbus\n"
         // The PostgreSQL driver keeps a string of a completed data-source connection.
         "leak:psqlodbcw.so\n";
}

extern "C" __attribute__((visibility("default"))) const char* __ubsan_default_options() { return "print_stacktrace=1"; }

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
