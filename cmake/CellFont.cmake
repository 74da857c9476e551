# The 8x8 cell font is rasterised at build time from Debian's fonts-pc; no glyph data is kept
# in the repository.
find_package(Freetype)
if(NOT FREETYPE_FOUND)
  message(FATAL_ERROR "FreeType is missing: install the Debian package libfreetype-dev")
endif()
set(QUORTEL_CELL_FONT_FILE "/usr/share/fonts/pc/Px_IBM_CGA.ttf" CACHE FILEPATH
    "TrueType file the 8x8 cell font is rasterised from")
if(NOT EXISTS "${QUORTEL_CELL_FONT_FILE}")
  message(FATAL_ERROR "${QUORTEL_CELL_FONT_FILE} is missing: install the Debian package fonts-pc")
endif()

add_executable(quortel-cell-font-generator build_tools/cell_font_generator.cpp)
target_link_libraries(quortel-cell-font-generator PRIVATE Freetype::Freetype)
target_include_directories(quortel-cell-font-generator PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
# The generator runs during the build: keep sanitizer runtimes out of it.
target_compile_options(quortel-cell-font-generator PRIVATE -fno-sanitize=all)
target_link_options(quortel-cell-font-generator PRIVATE -fno-sanitize=all)

set(CELL_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/cell_font_data.cpp)
add_custom_command(
  OUTPUT ${CELL_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND quortel-cell-font-generator "${QUORTEL_CELL_FONT_FILE}" ${CELL_FONT_SOURCE}
  DEPENDS quortel-cell-font-generator "${QUORTEL_CELL_FONT_FILE}"
  COMMENT "Rasterising the 8x8 cell font from ${QUORTEL_CELL_FONT_FILE}")
