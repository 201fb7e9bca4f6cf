# Helpers that give every library, executable and test of the project the same settings.

# Compiler warnings for our own code only (not for Qt's generated sources).
add_library(vem_warnings INTERFACE)
# Qt's own assertions stay on in every build type: they catch out-of-range access in tests.
target_compile_definitions(vem_warnings INTERFACE QT_FORCE_ASSERTS)
target_compile_options(vem_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                              -Wno-missing-field-initializers)

# A clean build and test run must fit a 2-core machine (ARCHITECTURE 9). Three things keep it there:
#
# - Precompiled headers: the Qt and standard headers most files include are parsed once, into
#   the header of the target vem_pch, and every C++ target of the project reuses it
#   (vem_precompile_targets, called at the end of the top-level CMakeLists.txt, so new targets get
#   it without asking). GCC uses a precompiled header only when the compile's macros match the
#   ones it was made with; vem_pch is therefore made with no Qt module macros (QT_WIDGETS_LIB...),
#   and QtTest, whose macros read them, is not in it. A file must still include what it uses: the
#   build without them (-DVEM_PRECOMPILED_HEADERS=OFF) must keep compiling.
# - Unity batches: the sources of a library are compiled in batches of VEM_UNITY_BATCH_SIZE, one
#   compiler run per batch (the project's own headers parsed once a batch). In a batch, the
#   file-local names (static functions, anonymous namespaces, using-declarations) of every file
#   are seen by the files after it, so two files of one library must not define the same file-local
#   name. A file that does is compiled alone, in its folder's CMakeLists.txt:
#     set_source_files_properties(x.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
#   (or its names are made distinct). Batches are cut in file order, so a new file moves the cuts:
#   check a library with -DVEM_UNITY_BATCH_SIZE=0 (the whole library in one batch) to see every
#   clash at once.
# - A fast linker: lld when the compiler can use it (scripts/setup.sh installs it).
option(VEM_PRECOMPILED_HEADERS "Reuse one precompiled header of the Qt and standard headers" ON)
option(VEM_UNITY_BUILD "Compile the sources of each library in batches" ON)
set(VEM_UNITY_BATCH_SIZE 12 CACHE STRING "Sources in one batch of a library's unity build (0: all)")
option(VEM_FAST_LINKER "Link with lld when it is installed" ON)

if(VEM_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" VEM_HAVE_LLD)
  if(VEM_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# vem_batch_sources(<target>): compiles the target's sources in batches when VEM_UNITY_BUILD is on.
function(vem_batch_sources target)
  if(VEM_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VEM_UNITY_BATCH_SIZE})
  endif()
endfunction()

# The precompiled header every target reuses. Only the headers that many files include and that
# rarely change belong here: a change to one of them recompiles everything.
if(VEM_PRECOMPILED_HEADERS)
  file(WRITE ${CMAKE_BINARY_DIR}/vem_pch.cpp "// The precompiled header's own target compiles nothing else.\n")
  add_library(vem_pch OBJECT ${CMAKE_BINARY_DIR}/vem_pch.cpp)
  set_target_properties(vem_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  # The Qt include directories and options without the Qt module macros (see above); QT_NO_DEBUG
  # as Qt sets it.
  target_compile_options(vem_pch PRIVATE $<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_OPTIONS>)
  foreach(module Core Gui Widgets Sql)
    target_include_directories(vem_pch SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_include_directories(vem_pch SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Platform,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(vem_pch PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
  target_link_libraries(vem_pch PRIVATE vem_warnings)
  target_precompile_headers(vem_pch PRIVATE
    <algorithm> <array> <cmath> <functional> <memory> <optional> <stdexcept> <string> <vector>
    # All of QtCore: every test includes <QtTest>, which includes it.
    <QtCore/QtCore>
    <QByteArray> <QDate> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QHash> <QList>
    <QObject> <QPointer> <QProcess> <QRegularExpression> <QString> <QStringList> <QTemporaryDir>
    <QTimer> <QVariant>
    <QColor> <QFont> <QImage> <QKeyEvent> <QPainter>
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFrame> <QGroupBox> <QLabel>
    <QLineEdit> <QMenu> <QMessageBox> <QPlainTextEdit> <QPushButton> <QRadioButton> <QStyle>
    <QTableView> <QToolButton> <QWidget>
    <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)
endif()

# vem_precompile_targets(): every C++ target defined so far under the top folder reuses vem_pch.
# Called once, after the last add_subdirectory.
function(vem_precompile_targets)
  if(NOT VEM_PRECOMPILED_HEADERS)
    return()
  endif()
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(target STREQUAL vem_pch OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
        continue()
      endif()
      target_precompile_headers(${target} REUSE_FROM vem_pch)
      # A program's moc output is usually included by its own .cpp, leaving the target's collected
      # moc file empty: loading the precompiled header for it would cost more than compiling it.
      if(type STREQUAL EXECUTABLE)
        get_target_property(binary_dir ${target} BINARY_DIR)
        set_property(SOURCE ${binary_dir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
                     PROPERTY SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endwhile()
endfunction()

# vem_add_library(<target> SOURCES ... [LIBS ...])
# One static library per folder; the folder's parent is on the include path, so headers
# are included as "platform/text/number_text.h".
function(vem_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} PRIVATE vem_warnings)
  vem_batch_sources(${target})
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

# vem_add_busy_run(test [FUNCTIONS f...]): the test (or the test functions named) run once more
# with a busy loop on every core beside it (VEMSOR_TEST_BUSY_CORES, tests/support/busy_cores.h),
# alone, so that the load is the one the test makes.
function(vem_add_busy_run test)
  cmake_parse_arguments(ARG "" "" "FUNCTIONS" ${ARGN})
  get_test_property(${test} LABELS labels)
  add_test(NAME ${test}_busy COMMAND ${test} ${ARG_FUNCTIONS})
  set_tests_properties(${test}_busy PROPERTIES LABELS "${labels}" TIMEOUT 900 RUN_SERIAL TRUE
                       ENVIRONMENT VEMSOR_TEST_BUSY_CORES=1)
endfunction()
