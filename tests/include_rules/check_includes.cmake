# The include rules of docs/ARCHITECTURE.md, checked over every .cpp and .h under ROOT/src: which
# folder may include which, which folder alone may include each engine library, and the headers
# the browser build's standard library lacks.
#   cmake -DROOT=<checkout> -P check_includes.cmake
# With -DFIXTURE=ON it checks the checker: the files that break a rule must be exactly those
# whose names start with "breaks_".
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}/src")
  message(FATAL_ERROR "check_includes: pass -DROOT=<a checkout with a src/ folder>")
endif()

# A file's folder is its first folder under src/, with the large-number demo, the platform's own
# libraries (store, physics, render, sdl) and the game's features (game/<feature>/) told apart from
# their parents.
function(folder_of path out)
  if(path MATCHES "^large_number/demo/")
    set(${out} "large_number/demo" PARENT_SCOPE)
  elseif(path MATCHES "^platform/(store|physics|render|sdl)/")
    set(${out} "platform/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^game/([a-z_]+)/")
    set(${out} "game/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([a-z_]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# What each folder may include besides the standard library and its own headers: arrows point
# down only. The game's features, every folder under src/game/, are one library (the game).
file(GLOB game_dirs LIST_DIRECTORIES true RELATIVE "${ROOT}/src" "${ROOT}/src/game/*")
set(game "")
foreach(dir IN LISTS game_dirs)
  if(IS_DIRECTORY "${ROOT}/src/${dir}")
    list(APPEND game "${dir}")
  endif()
endforeach()
set(engine platform platform/store platform/physics)
set(may_large_number "")
set(may_large_number/demo platform large_number)
set(may_platform platform/store)
set(may_platform/store platform)
set(may_platform/physics platform platform/store)
set(may_platform/render platform platform/store)
set(may_platform/sdl platform platform/store platform/render)
set(may_publisher_services platform platform/store)
# A feature includes the game's state and its events, never another feature: what one needs of
# another is an event or an ask that scenes/ connects when it builds the scene.
set(shared_game game/state game/events)
foreach(folder IN LISTS game)
  set(may_${folder} ${engine} large_number publisher_services ${shared_game})
endforeach()
set(may_game/state ${engine} large_number)
set(may_game/events ${engine})
set(may_scenes ${engine} large_number large_number/demo publisher_services ${game})
set(may_app ${engine} platform/render platform/sdl large_number large_number/demo publisher_services ${game}
  scenes)

# Angle-bracket headers of the engine's libraries: the folders that alone may include them.
set(library_rules
  "^SDL|^epoxy/|^GL/|^GLES|^EGL/|^stb_|^fontconfig/=platform/render,platform/sdl"
  "^bt|^BulletCollision/|^BulletDynamics/|^LinearMath/=platform/physics"
  "^sqlite3=platform/store")
# Coroutines come through one header; the browser build's standard library has none of these.
set(coroutine_header "platform/routine/coroutine.h")
set(missing_in_browser "format" "source_location" "ranges")

set(broken "")
set(broken_files "")
macro(break_rule file text)
  list(APPEND broken "src/${file}: ${text}")
  list(APPEND broken_files "${file}")
endmacro()

file(GLOB_RECURSE files RELATIVE "${ROOT}/src" "${ROOT}/src/*.cpp" "${ROOT}/src/*.h")
list(LENGTH files file_count)
if(file_count EQUAL 0)
  message(FATAL_ERROR "check_includes: no .cpp or .h files under ${ROOT}/src")
endif()

foreach(file IN LISTS files)
  folder_of("${file}" from)
  get_filename_component(name "${file}" NAME)
  file(STRINGS "${ROOT}/src/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      folder_of("${header}" to)
      if(to STREQUAL "")
        break_rule("${file}" "includes \"${header}\": name headers by their path under src/")
      elseif(NOT to STREQUAL from AND NOT to IN_LIST may_${from})
        if(from IN_LIST game AND to IN_LIST game)
          set(why "${from} may not include the feature ${to} (\"${header}\"): raise an event")
          break_rule("${file}" "${why} or add an ask, and connect it in scenes/")
        else()
          break_rule("${file}" "${from} may not include ${to} (\"${header}\")")
        endif()
      endif()
    elseif(line MATCHES "<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      foreach(rule IN LISTS library_rules)
        string(REPLACE "=" ";" parts "${rule}")
        list(GET parts 0 pattern)
        list(GET parts 1 owners)
        string(REPLACE "," ";" owner_list "${owners}")
        if(header MATCHES "${pattern}" AND NOT from IN_LIST owner_list)
          string(REPLACE "," " and " owner_text "${owners}")
          break_rule("${file}" "only ${owner_text} include <${header}>")
        endif()
      endforeach()
      if(header MATCHES "^(experimental/)?coroutine$" AND NOT file STREQUAL coroutine_header)
        break_rule("${file}" "coroutines come through ${coroutine_header}, not <${header}>")
      endif()
      if(header IN_LIST missing_in_browser)
        break_rule("${file}" "the browser build has no <${header}>")
      endif()
    endif()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES broken_files)
if(FIXTURE)
  set(expected "")
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME)
    if(name MATCHES "^breaks_")
      list(APPEND expected "${file}")
    endif()
  endforeach()
  list(SORT expected)
  list(SORT broken_files)
  if(NOT expected STREQUAL broken_files)
    message(FATAL_ERROR "check_includes: expected exactly [${expected}] to break a rule, "
      "found [${broken_files}]")
  endif()
  message(STATUS "check_includes: each planted break found, nothing else (${file_count} files)")
  return()
endif()

if(broken)
  foreach(text IN LISTS broken)
    message(NOTICE "${text}")
  endforeach()
  list(LENGTH broken count)
  message(FATAL_ERROR "check_includes: ${count} include(s) break the rules of "
    "docs/ARCHITECTURE.md")
endif()
message(STATUS "check_includes: ${file_count} files keep the include rules")
