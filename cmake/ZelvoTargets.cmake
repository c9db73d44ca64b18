# Shared build rules: warnings, sanitizers, the export macro of each library, and test registration.

set(ZELVO_WARNINGS -Wall -Wextra)
if(ZELVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# zelvo_warnings(target): the project's warning flags on one target.
function(zelvo_warnings target)
  target_compile_options(${target} PRIVATE ${ZELVO_WARNINGS})
endfunction()

# zelvo_shared_library(name EXPORT_MACRO macro SOURCES ...):
# a shared library whose exports carry `macro` (defined to the visibility attribute while building it),
# whose internal references bind locally (-Bsymbolic), and whose public headers live in include/.
function(zelvo_shared_library name)
  cmake_parse_arguments(ARG "" "EXPORT_MACRO" "SOURCES" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_compile_definitions(${name} PRIVATE ${ARG_EXPORT_MACRO}_BUILDING=1)
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined)
  zelvo_warnings(${name})
endfunction()

# zelvo_test(name SOURCES ... LIBS ... [LABELS ...]): a GoogleTest program registered with CTest.
# Every case of the program is its own CTest test, so failures show by name.
function(zelvo_test name)
  if(NOT ZELVO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ZELVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZELVO_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus/videotex")
  zelvo_warnings(${name})
  include(GoogleTest)
  # The discovery script passes properties as plain pairs: one label per program, and an empty
  # label would shift the pairs, so a program without one is "unlabelled".
  set(label unlabelled)
  if(ARG_LABELS)
    list(GET ARG_LABELS 0 label)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${label}")
endfunction()
