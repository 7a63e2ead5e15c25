# The browser build's page: pitfolk.html/.js/.wasm and pitfolk.data (scenes and fonts) in
# PITFOLK_WEB_OUT, ready to serve as static files.
set(PITFOLK_WEB_OUT "${PROJECT_SOURCE_DIR}/build-web" CACHE PATH "Folder of the served page")
set(PITFOLK_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "DejaVu fonts to package")
set_target_properties(pitfolk PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${PITFOLK_WEB_OUT}")
target_link_options(pitfolk PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=_main,_pitfolk_state,_pitfolk_page_hide
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS,addRunDependency,removeRunDependency
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0
  --shell-file "${PROJECT_SOURCE_DIR}/web/shell.html"
  --pre-js "${PROJECT_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PITFOLK_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${PITFOLK_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET pitfolk APPEND PROPERTY LINK_DEPENDS
  "${PROJECT_SOURCE_DIR}/web/shell.html" "${PROJECT_SOURCE_DIR}/web/pre.js")
