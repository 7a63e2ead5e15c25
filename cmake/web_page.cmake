# The browser build's page in PITFOLK_WEB_OUT, ready to serve as static files: emcc's
# pitfolk.js/.wasm/.data (scenes and the fonts cut to the game's characters), then
# scripts/web-page adds the page, its service worker, manifest, icons and compressed copies.
set(PITFOLK_WEB_OUT "${PROJECT_SOURCE_DIR}/build-web" CACHE PATH "Folder of the served page")
set(PITFOLK_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "DejaVu fonts to package")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(web_fonts "${CMAKE_BINARY_DIR}/web-fonts")
file(GLOB_RECURSE web_text_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp
  ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/assets/*.toml)
add_custom_command(OUTPUT "${web_fonts}/DejaVuSans.ttf" "${web_fonts}/DejaVuSans-Bold.ttf"
  COMMAND ${Python3_EXECUTABLE} "${PROJECT_SOURCE_DIR}/scripts/web-fonts" "${PITFOLK_WEB_FONTS}"
    "${web_fonts}" "${PROJECT_SOURCE_DIR}"
  DEPENDS "${PROJECT_SOURCE_DIR}/scripts/web-fonts" ${web_text_sources}
  COMMENT "Cutting the fonts to the game's characters" VERBATIM)
add_custom_target(pitfolk_web_fonts DEPENDS "${web_fonts}/DejaVuSans.ttf"
  "${web_fonts}/DejaVuSans-Bold.ttf")
add_dependencies(pitfolk pitfolk_web_fonts)

set_target_properties(pitfolk PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${PITFOLK_WEB_OUT}")
target_link_options(pitfolk PRIVATE
  # The code is compiled as checked (-O2); the link's own passes make the module small.
  -Os
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=_main,_pitfolk_state,_pitfolk_page_hide,_pitfolk_frame_figure,_pitfolk_import_picked
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall,FS,addRunDependency,removeRunDependency
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  --pre-js "${PROJECT_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET pitfolk APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/pre.js"
  "${web_fonts}/DejaVuSans.ttf" "${web_fonts}/DejaVuSans-Bold.ttf")

# The page around the game: redone after every link, and when its own files change.
set(web_page_sources "${PROJECT_SOURCE_DIR}/scripts/web-page" "${PROJECT_SOURCE_DIR}/web/shell.html"
  "${PROJECT_SOURCE_DIR}/web/sw.js" "${PROJECT_SOURCE_DIR}/web/pitfolk.webmanifest")
add_custom_command(OUTPUT "${PITFOLK_WEB_OUT}/pitfolk.html" "${PITFOLK_WEB_OUT}/sw.js"
  COMMAND ${Python3_EXECUTABLE} "${PROJECT_SOURCE_DIR}/scripts/web-page" "${PITFOLK_WEB_OUT}"
    "${PROJECT_SOURCE_DIR}/web"
  DEPENDS pitfolk ${web_page_sources}
  COMMENT "Making the page, its service worker and compressed files" VERBATIM)
add_custom_target(pitfolk_web_page ALL DEPENDS "${PITFOLK_WEB_OUT}/pitfolk.html")
