# The web app: the program built by emcc for a browser. It talks to the browser through its own
# JavaScript library (no SDL, no libpng: emscripten's ports are downloads). The cell font, the
# intro pictures and the icons are made by a native build's tools, so that build comes first
# (scripts/build web makes both).
set(QUORTEL_HOST_BUILD "" CACHE PATH
    "A native build holding the cell font source, the intro pictures and quortel-draw")
set(QUORTEL_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the web app's files are put")
foreach(needed generated/cell_font_data.cpp pictures/MORVIX0.ART quortel-draw)
  if(NOT EXISTS "${QUORTEL_HOST_BUILD}/${needed}")
    message(FATAL_ERROR "QUORTEL_HOST_BUILD (${QUORTEL_HOST_BUILD}) lacks ${needed}: "
                        "build the native tools first (scripts/build web does)")
  endif()
endforeach()
set(CELL_FONT_SOURCE ${QUORTEL_HOST_BUILD}/generated/cell_font_data.cpp)
# Settings the installed app starts with, as the address takes them: "nosound&chord-wait=80".
# Only characters that stand in an address and in JSON as they are; others percent-encoded.
set(QUORTEL_WEB_SETTINGS "" CACHE STRING "Settings in the web app's start address")
if(NOT QUORTEL_WEB_SETTINGS MATCHES "^[A-Za-z0-9&=%._~-]*$")
  message(FATAL_ERROR "QUORTEL_WEB_SETTINGS (${QUORTEL_WEB_SETTINGS}) may hold only letters, "
                      "digits and & = % . _ ~ -: percent-encode anything else")
endif()

# The ZIP library behind the margin's "download all", from npm: app/web's package-lock.json pins
# it and `npm ci` there (scripts/setup web) installs it. It goes into the site as it is.
set(QUORTEL_WEB_NPM ${PROJECT_SOURCE_DIR}/app/web)
file(READ ${QUORTEL_WEB_NPM}/package-lock.json lock)
string(JSON FFLATE_PINNED GET "${lock}" packages node_modules/fflate version)
set(FFLATE_DIR ${QUORTEL_WEB_NPM}/node_modules/fflate)
set(FFLATE_INSTALLED "")
if(EXISTS ${FFLATE_DIR}/package.json)
  file(READ ${FFLATE_DIR}/package.json installed)
  string(JSON FFLATE_INSTALLED GET "${installed}" version)
endif()
if(NOT FFLATE_INSTALLED STREQUAL FFLATE_PINNED)
  message(FATAL_ERROR "app/web needs fflate ${FFLATE_PINNED} as its lock file pins it (found "
                      "'${FFLATE_INSTALLED}'): scripts/setup web, or npm ci in app/web")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${QUORTEL_WEB_NPM}/package-lock.json ${FFLATE_DIR}/package.json)

# The program's failures are exceptions; wasm exceptions together with Asyncify break wasm-opt.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Debian's emcc finds its JavaScript tools only through Debian's node modules.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

function(quortel_web_page)
  set(web ${PROJECT_SOURCE_DIR}/app/web)
  add_executable(quortel-paint ${web}/main.cpp ${web}/web_host_machine.cpp ${web}/sharing.cpp
                 ${web}/timelapse.cpp)
  target_include_directories(quortel-paint PRIVATE ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(quortel-paint PRIVATE quortel_program quortel_machine_web quortel_exchange)
  # Only the .js and the .wasm: the HTML page is index.html, written by hand.
  set_target_properties(quortel-paint PROPERTIES SUFFIX .js)
  target_link_options(quortel-paint PRIVATE
    # The loops block; they yield to the browser at one place, the pacing wait. A SAVE's
    # keeping and the unsaved picture's flush wait for IndexedDB the same way.
    -sASYNCIFY "-sASYNCIFY_IMPORTS=['quortel_page_wait','fd_sync','quortel_page_keep_files']"
    # Room for the deepest wait's frames: a SAVE's flush under the commands and the shell.
    -sASYNCIFY_STACK_SIZE=32768
    -sALLOW_MEMORY_GROWTH=1
    # node only for the smoke run.
    -sENVIRONMENT=web,node
    --js-library ${web}/library.js
    --pre-js ${web}/page.js
    "SHELL:--pre-js ${web}/storage.js"
    "SHELL:--pre-js ${web}/sharing.js"
    "SHELL:--pre-js ${web}/timelapse.js"
    "SHELL:--pre-js ${web}/print.js"
    "SHELL:--embed-file ${QUORTEL_HOST_BUILD}/pictures@/intro")
  set_property(TARGET quortel-paint APPEND PROPERTY LINK_DEPENDS
               ${web}/library.js ${web}/page.js ${web}/storage.js ${web}/sharing.js
               ${web}/timelapse.js ${web}/print.js ${QUORTEL_HOST_BUILD}/pictures/MORVIX0.ART)

  # The icon, drawn from the program's own art by the native quortel-draw.
  set(icons)
  foreach(size 192 512)
    math(EXPR scale "${size} / 64")
    set(icon ${CMAKE_BINARY_DIR}/icons/icon-${size}.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
      COMMAND ${QUORTEL_HOST_BUILD}/quortel-draw --png ${icon} --part 0 0 64 64 --scale ${scale}
              --transparent 5 ${PROJECT_SOURCE_DIR}/art/icon.txt
      DEPENDS ${QUORTEL_HOST_BUILD}/quortel-draw ${PROJECT_SOURCE_DIR}/art/icon.txt
      COMMENT "Drawing the web app's icon at ${size}x${size}")
    list(APPEND icons ${icon})
  endforeach()
  # The maskable one: the same art in the middle of a square a launcher may cut to a circle.
  set(icon ${CMAKE_BINARY_DIR}/icons/icon-maskable-512.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
    COMMAND sh -c "cat \"$1\" \"$2\" | \"$3\" --png \"$4\" --part 0 0 128 128 --scale 4 -" sh
            ${PROJECT_SOURCE_DIR}/art/icon.txt ${PROJECT_SOURCE_DIR}/art/icon-maskable.txt
            ${QUORTEL_HOST_BUILD}/quortel-draw ${icon}
    DEPENDS ${QUORTEL_HOST_BUILD}/quortel-draw ${PROJECT_SOURCE_DIR}/art/icon.txt
            ${PROJECT_SOURCE_DIR}/art/icon-maskable.txt
    COMMENT "Drawing the web app's maskable icon"
    VERBATIM)
  list(APPEND icons ${icon})

  # An installed app opens at the manifest's start address, so settings for it go there.
  set(QUORTEL_WEB_START_URL ./)
  if(NOT QUORTEL_WEB_SETTINGS STREQUAL "")
    set(QUORTEL_WEB_START_URL "./?${QUORTEL_WEB_SETTINGS}")
  endif()
  set(manifest ${CMAKE_BINARY_DIR}/manifest.webmanifest)
  configure_file(${web}/manifest.webmanifest.in ${manifest} @ONLY)

  # Its licence at its head, as the licence asks of a copy.
  set(zip_library ${CMAKE_BINARY_DIR}/fflate.js)
  # Written only when they change, so an unchanged build does no work.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/fflate-head.txt
       CONTENT "/* fflate ${FFLATE_PINNED}, from npm. Its licence:\n\n")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/fflate-tail.txt CONTENT "*/\n")
  add_custom_command(
    OUTPUT ${zip_library}
    COMMAND sh -c "cat \"$2\" \"$3\" \"$4\" \"$5\" >\"$1\"" sh ${zip_library}
            ${CMAKE_BINARY_DIR}/fflate-head.txt ${FFLATE_DIR}/LICENSE
            ${CMAKE_BINARY_DIR}/fflate-tail.txt ${FFLATE_DIR}/umd/index.js
    DEPENDS ${CMAKE_BINARY_DIR}/fflate-head.txt ${FFLATE_DIR}/LICENSE
            ${CMAKE_BINARY_DIR}/fflate-tail.txt ${FFLATE_DIR}/umd/index.js
    COMMENT "Taking the ZIP library fflate ${FFLATE_PINNED} into the web app"
    VERBATIM)

  set(site_files ${web}/index.html ${manifest} ${web}/worker.js.in ${zip_library}
                 $<TARGET_FILE_DIR:quortel-paint>/quortel-paint.js
                 $<TARGET_FILE_DIR:quortel-paint>/quortel-paint.wasm ${icons})
  # The folder's files as outputs, so an unchanged second build leaves the folder alone.
  set(site_outputs)
  foreach(path ${site_files})
    get_filename_component(name ${path} NAME)
    string(REGEX REPLACE "\\.in$" "" name ${name})
    list(APPEND site_outputs ${QUORTEL_SITE_DIR}/${name})
  endforeach()
  add_custom_command(
    OUTPUT ${site_outputs}
    COMMAND ${CMAKE_COMMAND} -DSITE=${QUORTEL_SITE_DIR} "-DFILES=${site_files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake
    DEPENDS quortel-paint ${icons} ${web}/index.html ${manifest} ${zip_library}
            ${web}/worker.js.in ${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake
    COMMENT "Putting the web app together in ${QUORTEL_SITE_DIR}"
    VERBATIM)
  add_custom_target(site ALL DEPENDS ${site_outputs})
endfunction()
