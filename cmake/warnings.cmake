# Warnings for our own targets; PITFOLK_WERROR turns them into errors (CI).
add_library(pitfolk_warnings INTERFACE)
target_compile_options(pitfolk_warnings INTERFACE -Wall -Wextra -Wpedantic
  -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false -Wrestrict and -Wnull-dereference hits inside libstdc++ strings.
  target_compile_options(pitfolk_warnings INTERFACE -Wshadow=local -Wno-restrict)
else()
  # Clang (the browser build) has no -Wshadow=local. Its libc++ has coroutines only as the
  # experimental ones, and the page's inline JavaScript names arguments $0, $1.
  target_compile_options(pitfolk_warnings INTERFACE -Wshadow-uncaptured-local
    -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
endif()
if(PITFOLK_WERROR)
  target_compile_options(pitfolk_warnings INTERFACE -Werror)
endif()
if(PITFOLK_FUZZ)
  # Everything runs under the sanitizers; fuzz/ adds coverage to the parsers' own sources.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(PITFOLK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# pitfolk_library(NAME [DEPS ...] [PRIVATE_DEPS ...]): one static library from every .cpp under
# the current folder.
function(pitfolk_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE pitfolk_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# pitfolk_library_sources(NAME): adds every .cpp under the current folder to the library NAME
# that another folder made, so a folder of a shared library still lists its own sources.
function(pitfolk_library_sources name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  target_sources(${name} PRIVATE ${sources})
endfunction()

# pitfolk_test(NAME DEPS...): one GoogleTest program from every .cpp in the current folder.
function(pitfolk_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock pitfolk_warnings)
  # Shared test helpers: #include "support/...".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE PITFOLK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PITFOLK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Sessions the tests open read the scenes where they are written.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT "PITFOLK_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets")
endfunction()
