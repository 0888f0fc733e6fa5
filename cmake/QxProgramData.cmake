# The program's read-only data (help book, icon) beside the built program, where it looks for
# it (its own folder), and the install layout: the program and its data in lib/quillex, a link
# in bin, the desktop entry, MIME types and icon in share.
#
# configure_file(COPYONLY) writes a copy only when its content changed, so configuring again
# leaves the build untouched.
file(GLOB QX_HELP_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/help/*)
foreach(file IN LISTS QX_HELP_FILES)
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${CMAKE_BINARY_DIR}/help/${name} COPYONLY)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/resources/icons/quillex.svg
               ${CMAKE_BINARY_DIR}/icons/quillex.svg COPYONLY)

# The shipped workforms, written by the build into the workform folder beside the program.
set(QX_WORKFORM_STAMP ${CMAKE_BINARY_DIR}/Forms/.written)
add_custom_command(OUTPUT ${QX_WORKFORM_STAMP}
                   COMMAND qx-make-workforms ${CMAKE_BINARY_DIR}/Forms
                   COMMAND ${CMAKE_COMMAND} -E touch ${QX_WORKFORM_STAMP}
                   DEPENDS qx-make-workforms
                   COMMENT "Writing the shipped workforms")
add_custom_target(workforms ALL DEPENDS ${QX_WORKFORM_STAMP})
add_dependencies(quillex workforms)

include(GNUInstallDirs)
set(QX_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/quillex)
install(TARGETS quillex RUNTIME DESTINATION ${QX_INSTALL_DIR})
install(FILES ${QX_HELP_FILES} DESTINATION ${QX_INSTALL_DIR}/help)
install(FILES resources/icons/quillex.svg DESTINATION ${QX_INSTALL_DIR}/icons)
install(DIRECTORY DESTINATION ${QX_INSTALL_DIR}/converters)
install(DIRECTORY ${CMAKE_BINARY_DIR}/Forms/ DESTINATION ${QX_INSTALL_DIR}/Forms
        FILES_MATCHING PATTERN "*.qwf")
install(FILES resources/icons/quillex.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The link in bin, and the desktop entry and MIME package: the ones the program registers for
# a user, written by the program itself so the two never differ.
install(CODE "set(QX_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
set(QX_INSTALL_DIR \"${QX_INSTALL_DIR}\")
set(QX_DATA_DIR \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${root}/${QX_BIN_DIR}")
  file(CREATE_LINK "../${QX_INSTALL_DIR}/quillex" "${root}/${QX_BIN_DIR}/quillex" SYMBOLIC)
  execute_process(COMMAND "${root}/${QX_INSTALL_DIR}/quillex" --write-desktop-files
                          "${root}/${QX_DATA_DIR}" "${CMAKE_INSTALL_PREFIX}/${QX_BIN_DIR}/quillex"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "writing the desktop entry and MIME types failed")
  endif()
]])
