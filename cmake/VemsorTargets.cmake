# Helpers that give every library, executable and test of the project the same settings.

# Compiler warnings for our own code only (not for Qt's generated sources).
add_library(vem_warnings INTERFACE)
# Qt's own assertions stay on in every build type: they catch out-of-range access in tests.
target_compile_definitions(vem_warnings INTERFACE QT_FORCE_ASSERTS)
target_compile_options(vem_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                              -Wno-missing-field-initializers)

# vem_add_library(<target> SOURCES ... [LIBS ...])
# One static library per folder; the folder's parent is on the include path, so headers
# are included as "platform/text/number_text.h".
function(vem_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} PRIVATE vem_warnings)
endfunction()

# vem_add_test(<name> LABEL <label> SOURCES ... [LIBS ...])
# A Qt Test executable registered with CTest under its label.
function(vem_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS} vem_warnings)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT 600)
endfunction()
