# The journal lists the program ships: each resources/lists/<name>.txt source is made by
# qx-make-journal-list into Lists/<name>.qjl in the build folder (the program's folder there),
# titled by its name, and installed into the program's data folder. Shipped styles name them.
file(GLOB QX_LIST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/lists/*.txt)
set(QX_SHIPPED_LISTS)
foreach(source IN LISTS QX_LIST_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  set(list ${CMAKE_BINARY_DIR}/Lists/${name}.qjl)
  add_custom_command(OUTPUT ${list}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Lists
                     COMMAND qx-make-journal-list ${source} ${list} ${name}
                     DEPENDS qx-make-journal-list ${source}
                     COMMENT "Making journal list ${name}")
  list(APPEND QX_SHIPPED_LISTS ${list})
endforeach()
add_custom_target(shipped_lists ALL DEPENDS ${QX_SHIPPED_LISTS})
include(GNUInstallDirs)
install(FILES ${QX_SHIPPED_LISTS} DESTINATION ${CMAKE_INSTALL_LIBDIR}/quillex/Lists)
