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

include(GNUInstallDirs)
set(QX_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/quillex)
install(TARGETS quillex RUNTIME DESTINATION ${QX_INSTALL_DIR})
install(FILES ${QX_HELP_FILES} DESTINATION ${QX_INSTALL_DIR}/help)
install(FILES resources/icons/quillex.svg DESTINATION ${QX_INSTALL_DIR}/icons)
install(DIRECTORY DESTINATION ${QX_INSTALL_DIR}/converters)
install(CODE "
  file(MAKE_DIRECTORY \\$ENV{DESTDIR}\\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
  file(CREATE_LINK ../${QX_INSTALL_DIR}/quillex
       \\$ENV{DESTDIR}\\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillex SYMBOLIC)")
install(FILES resources/icons/quillex.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The desktop entry and MIME package are the ones the program registers for a user, made by
# the program itself so the two never differ.
install(CODE "
  execute_process(COMMAND \\$ENV{DESTDIR}\\${CMAKE_INSTALL_PREFIX}/${QX_INSTALL_DIR}/quillex
                          --write-desktop-files \\$ENV{DESTDIR}\\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}
                          \\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillex
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR \\"writing the desktop entry failed\\")
  endif()")
