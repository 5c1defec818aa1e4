# Every outside package the tree uses, found once here so that each folder only names
# the imported targets (Qt6::Gui, PkgConfig::SODIUM, ${ZINT_LIBRARY}, ...).
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
find_package(JPEG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
pkg_check_modules(LIBWMF REQUIRED IMPORTED_TARGET GLOBAL libwmf)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)
pkg_check_modules(LIBUSB REQUIRED IMPORTED_TARGET GLOBAL libusb-1.0)
pkg_check_modules(UNIXODBC REQUIRED IMPORTED_TARGET GLOBAL odbc odbcinst)
# libzint: reference encoder of the barcode tests and benchmarks
find_library(ZINT_LIBRARY zint REQUIRED)

if(ORVANE_TESTS)
  find_package(GTest REQUIRED)
  # clicks, keys and timers of the widget tests
  find_package(Qt6 REQUIRED COMPONENTS Test)
  include(GoogleTest)
  # independent barcode decoders
  find_package(ZXing REQUIRED)
  pkg_check_modules(ZBAR REQUIRED IMPORTED_TARGET GLOBAL zbar)
  pkg_check_modules(DMTX REQUIRED IMPORTED_TARGET GLOBAL libdmtx)
endif()

if(ORVANE_BENCH)
  find_package(benchmark REQUIRED)
endif()
