# The output styles the program ships: each resources/styles/<name>.txt source is compiled by
# qx-style-compile into Styles/<name>.qos in the build folder (the program's folder there) and
# installed into the program's data folder.
file(GLOB QX_STYLE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/styles/*.txt)
set(QX_SHIPPED_STYLES)
foreach(source IN LISTS QX_STYLE_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  set(style ${CMAKE_BINARY_DIR}/Styles/${name}.qos)
  add_custom_command(OUTPUT ${style}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Styles
                     COMMAND qx-style-compile ${source} ${style}
                     DEPENDS qx-style-compile ${source}
                     COMMENT "Compiling output style ${name}")
  list(APPEND QX_SHIPPED_STYLES ${style})
endforeach()
add_custom_target(shipped_styles ALL DEPENDS ${QX_SHIPPED_STYLES})
include(GNUInstallDirs)
install(FILES ${QX_SHIPPED_STYLES} DESTINATION ${CMAKE_INSTALL_LIBDIR}/quillex/Styles)
