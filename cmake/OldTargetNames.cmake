# Earlier names of renamed targets, so that a branch begun before the rename still
# builds; linking one prints a deprecation warning naming the new target. Remove a line
# when nothing in the tree uses the old name any more.
set(_renamed
  platform OvnPlatform  platform_gdi OvnGdi  EngineCore OvnCore  EngineCounter OvnCounter
  EngineFormatting OvnFormatting  engine_fonts OvnFonts  engine_graphics OvnGraphics
  testsupport TestSupport  testsupport_main TestSupportMain
  testsupport_barcode TestSupportBarcode  testsupport_db TestSupportDb
  testsupport_host TestSupportHost  testsupport_zint TestSupportZint
  engine_label OvnLabel  testsupport_label TestSupportLabel  testsupport_driver TestSupportDriver)
while(_renamed)
  list(POP_FRONT _renamed old new)
  add_library(${old} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${old} PROPERTIES INTERFACE_LINK_LIBRARIES ${new}
                        DEPRECATION "target ${old} is now ${new}")
endwhile()
