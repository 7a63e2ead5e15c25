# The browser build (emcmake): the libraries come from scripts/build-web-deps, under the
# same target names the desktop build finds on the system, so src/ builds unchanged.
set(PITFOLK_WEB_DEPS "${PROJECT_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
  "Prefix of the libraries built by scripts/build-web-deps")
if(NOT EXISTS "${PITFOLK_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${PITFOLK_WEB_DEPS}: run scripts/build-web-deps")
endif()
set(web_include "${PITFOLK_WEB_DEPS}/include")
set(web_headers "${web_include}/headers")

# Coroutines resume each other by tail call; LLVM 14 miscompiles other sibling calls that
# pass structs by value, so only the coroutines' musttail calls stay.
# -O2 is what the browser build was checked with against the native headless reports.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-mtail-call -fno-optimize-sibling-calls -fwasm-exceptions)
add_link_options(-mtail-call -fwasm-exceptions)

function(pitfolk_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${PITFOLK_WEB_DEPS}/lib/${lib}")
  endforeach()
  # System includes: the libraries' own headers must not trip our warnings.
  set_target_properties(${name} PROPERTIES
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs};${ARG_DEPS}")
endfunction()

pitfolk_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES "${web_include}/SDL2")
pitfolk_web_library(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a libfreetype.a
  INCLUDES "${web_include}/SDL2" DEPS SDL2::SDL2)
pitfolk_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES "${web_include}")
pitfolk_web_library(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a
  libLinearMath.a INCLUDES "${web_include}/bullet")
# WebGL2 is ES 3.0 itself: the GL header comes with emscripten, no loader.
pitfolk_web_library(PkgConfig::EPOXY)
pitfolk_web_library(glm::glm INCLUDES "${web_headers}")
pitfolk_web_library(CLI11::CLI11 INCLUDES "${web_headers}")
pitfolk_web_library(PkgConfig::TOMLPP INCLUDES "${web_headers}")
pitfolk_web_library(PkgConfig::STB INCLUDES "${web_headers}/stb")
pitfolk_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_headers}")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

set(PITFOLK_FONT_DIR "/fonts" CACHE PATH "Folder of the DejaVu fonts in the page's files" FORCE)
