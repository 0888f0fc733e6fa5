# Target helpers. Each layer folder is one library: its *.cpp files form the core target
# (never includes wx); files named *_ui.cpp form the <name>_ui target, which links wx.

set(QX_WARNINGS -Wall -Wextra)
# GCC 12 when optimising warns of overlapping, oversized or out-of-bounds copies inside
# libstdc++'s operator+ and insert for a literal and a string: false positives of that release.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QX_WARNINGS -Wno-restrict -Wno-stringop-overflow -Wno-array-bounds)
endif()

if(QX_BUILD_UI)
  include(${wxWidgets_USE_FILE})
  add_library(qx_wx INTERFACE)
  target_include_directories(qx_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  # No wxString conversion from or to char* through the process locale: text crosses the
  # toolkit boundary only through the text edge, literals are wide or wxS().
  target_compile_definitions(qx_wx INTERFACE ${wxWidgets_DEFINITIONS} wxNO_IMPLICIT_WXSTRING_ENCODING)
  target_compile_options(qx_wx INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(qx_wx INTERFACE ${wxWidgets_LIBRARIES})
endif()

# qx_add_library(<name> DEPS <core deps...>)
function(qx_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/${name})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(core_sources ${all_sources})
  set(ui_sources ${all_sources})
  list(FILTER core_sources EXCLUDE REGEX "_ui\\.cpp$")
  list(FILTER ui_sources INCLUDE REGEX "_ui\\.cpp$")

  if(NOT core_sources)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    # Written only when its content changes: a rewrite would rebuild everything that links it.
    file(CONFIGURE OUTPUT ${stub} CONTENT "// ${name} has no core sources yet\n")
    set(core_sources ${stub})
  endif()
  add_library(${name} STATIC ${core_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${QX_WARNINGS})

  if(QX_BUILD_UI)
    if(NOT ui_sources)
      set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_ui_empty.cpp)
      file(CONFIGURE OUTPUT ${stub} CONTENT "// ${name}_ui has no sources yet\n")
      set(ui_sources ${stub})
    endif()
    add_library(${name}_ui STATIC ${ui_sources})
    set(ui_deps)
    foreach(dep IN LISTS ARG_DEPS)
      if(TARGET ${dep}_ui)
        list(APPEND ui_deps ${dep}_ui)
      endif()
    endforeach()
    target_link_libraries(${name}_ui PUBLIC ${name} ${ui_deps} qx_wx)
    target_compile_options(${name}_ui PRIVATE ${QX_WARNINGS})
    target_precompile_headers(${name}_ui PRIVATE <wx/wx.h>)
  endif()
endfunction()
