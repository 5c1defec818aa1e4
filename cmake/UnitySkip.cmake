# Library sources compiled alone rather than in a batch with their neighbours (paths from
# the top of the tree). A build configured with -DORVANE_UNITY_LIB_BATCH=0 (every source of
# a library in one batch) shows every pair of sources that cannot share one.
set(ORVANE_UNITY_SKIP
  # includes C headers whose macros (U8, L1, B9600...) would reach its neighbours
  engine/core/graphics/GraphWmf.cpp
  platform/serial/SerialPort.cpp
  # specialises members of a class template that the other sources of its library use without
  # seeing the specialisations, so no batch may hold it after one of them
  engine/fields/TextFieldFontCommon.cpp
)
