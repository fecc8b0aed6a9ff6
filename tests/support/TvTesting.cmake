# Helpers that every test folder uses to register its GoogleTest executables,
# so that labels, environment and locks are the same everywhere:
#
#   tv_add_unit_test(<target> <sources>... [LIBS <libs>...] [QT_APP])
#     Label "unit", Qt's offscreen platform. QT_APP links a main() that makes
#     a QApplication first, for tests that create widgets.
#
#   tv_add_e2e_test(<target> <sources>... [LIBS <libs>...] [PROGRAMS <targets>...])
#     Label "e2e", Qt's xcb platform, the "xinput" lock (the pointer and the
#     keyboard of a display are shared by every test). Links tv_xtest. Each
#     target in PROGRAMS is built first and its path reaches the test as the
#     macro TV_PROGRAM_<TARGET> (upper case, '-' as '_'), e.g.
#     TV_PROGRAM_TILTING_VALVE.
#
# test.sh provides the displays: TV_BARE_DISPLAY (no window manager) and
# TV_WM_DISPLAY (openbox, also exported as DISPLAY).
#
# More labels go on a whole folder, e.g. a soak folder's CMakeLists.txt:
#   set_property(DIRECTORY APPEND PROPERTY LABELS soak)
# (gtest_discover_tests in CMake 3.25 splits a list given to its LABELS
# property into separate arguments, so only one label can pass through it.)
include_guard(GLOBAL)

include(GoogleTest)

function(_tv_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT_APP" "" "LIBS;PROGRAMS;SOURCES")
  add_executable(${target} ${arg_SOURCES})
  if(arg_QT_APP)
    target_link_libraries(${target} PRIVATE tv_qt_test_main Qt6::Widgets)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE GTest::gtest ${arg_LIBS})
  foreach(program IN LISTS arg_PROGRAMS)
    string(TOUPPER "${program}" macro)
    string(MAKE_C_IDENTIFIER "TV_PROGRAM_${macro}" macro)
    add_dependencies(${target} ${program})
    target_compile_definitions(${target} PRIVATE "${macro}=\"$<TARGET_FILE:${program}>\"")
  endforeach()
endfunction()

function(tv_add_unit_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT_APP" "" "LIBS")
  set(qt_app)
  if(arg_QT_APP)
    set(qt_app QT_APP)
  endif()
  _tv_add_gtest(${target} SOURCES ${arg_UNPARSED_ARGUMENTS} LIBS ${arg_LIBS} ${qt_app})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 30
    PROPERTIES
      LABELS unit
      ENVIRONMENT QT_QPA_PLATFORM=offscreen
      TIMEOUT 60)
endfunction()

function(tv_add_e2e_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS;PROGRAMS")
  _tv_add_gtest(${target}
    SOURCES ${arg_UNPARSED_ARGUMENTS}
    LIBS tv_xtest ${arg_LIBS}
    PROGRAMS ${arg_PROGRAMS})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 30
    PROPERTIES
      LABELS e2e
      ENVIRONMENT QT_QPA_PLATFORM=xcb
      RESOURCE_LOCK xinput
      TIMEOUT 120)
endfunction()
