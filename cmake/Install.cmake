# What cmake --install puts where: the program (beside its own files, not on the PATH: it runs in
# a folder holding its intro pictures), the intro pictures, the manual pages, the icon, the
# desktop entry, the AppStream data, the picture type and its thumbnailer entry, and the
# launcher `quortel`, which gives each user a pictures folder of their own and starts the
# program there.
if(NOT TARGET quortel-paint)
  return()
endif()
include(GNUInstallDirs)

install(TARGETS quortel-paint RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/quortel-paint)
install(FILES ${intro_picture_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/quortel-paint/pictures)

# The launcher finds the program and the pictures from where it lies, so the whole tree can be
# installed under any prefix, or staged under DESTDIR, and still work.
file(RELATIVE_PATH to_program /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${CMAKE_INSTALL_LIBEXECDIR}/quortel-paint/quortel-paint)
file(RELATIVE_PATH to_pictures /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${CMAKE_INSTALL_DATADIR}/quortel-paint/pictures)
configure_file(${PROJECT_SOURCE_DIR}/packaging/quortel.in ${CMAKE_BINARY_DIR}/packaging/quortel @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/quortel DESTINATION ${CMAKE_INSTALL_BINDIR})

# The icon, drawn by its script at the sizes menus ask for.
set(icon_files)
foreach(size 64 128 256)
  math(EXPR scale "${size} / 64")
  set(icon_dir ${CMAKE_BINARY_DIR}/icons/${size}x${size})
  add_custom_command(
    OUTPUT ${icon_dir}/quortel-paint.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND quortel-draw --png ${icon_dir}/quortel-paint.png --part 0 0 64 64 --scale ${scale}
            --transparent 5 ${PROJECT_SOURCE_DIR}/art/icon.txt
    DEPENDS quortel-draw ${PROJECT_SOURCE_DIR}/art/icon.txt
    COMMENT "Drawing the icon at ${size}x${size}")
  list(APPEND icon_files ${icon_dir}/quortel-paint.png)
  install(FILES ${icon_dir}/quortel-paint.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_files})

# The menu starts the launcher by its absolute path, which only the install knows: the prefix
# may be given to cmake --install. Written in the desktop entry's quoting: the path is quoted
# only when it holds a reserved character (xdg-open's fallback takes quotes as part of the
# name), with \ " $ ` escaped inside the quotes; then the string's escapes (\\ \n \t \r) and
# % doubled.
# Named by the program's id, which its AppStream data and the software centres go by.
set(quortel_id io.github.quortel.Paint)
install(CODE "set(quortel_bindir [[${CMAKE_INSTALL_BINDIR}]])
set(quortel_desktop_in [[${PROJECT_SOURCE_DIR}/packaging/${quortel_id}.desktop.in]])
set(quortel_desktop [[${CMAKE_BINARY_DIR}/packaging/${quortel_id}.desktop]])")
install(CODE [[
  if(IS_ABSOLUTE "${quortel_bindir}")
    set(quortel_exec "${quortel_bindir}/quortel")
  else()
    set(quortel_exec "${CMAKE_INSTALL_PREFIX}/${quortel_bindir}/quortel")
  endif()
  if(quortel_exec MATCHES "[ \t\n\"'\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" quortel_exec "${quortel_exec}")
    set(quortel_exec "\"${quortel_exec}\"")
  endif()
  string(REPLACE "\\" "\\\\" quortel_exec "${quortel_exec}")
  string(REPLACE "\n" "\\n" quortel_exec "${quortel_exec}")
  string(REPLACE "\t" "\\t" quortel_exec "${quortel_exec}")
  string(REPLACE "\r" "\\r" quortel_exec "${quortel_exec}")
  string(REPLACE "%" "%%" quortel_exec "${quortel_exec}")
  configure_file("${quortel_desktop_in}" "${quortel_desktop}" @ONLY)
]])
install(FILES ${CMAKE_BINARY_DIR}/packaging/${quortel_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# What software centres show: the release is the project's version.
set(QUORTEL_RELEASE_DATE 2026-12-24)
set(QUORTEL_HOMEPAGE https://github.com/quortel/quortel-paint)
set(QUORTEL_HOMEPAGE_RAW https://raw.githubusercontent.com/quortel/quortel-paint/main)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${quortel_id}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${quortel_id}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${quortel_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual pages, dated and versioned with the release.
set(man_pages)
foreach(page quortel quortel-export quortel-import quortel-thumbnail)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1
                 @ONLY)
  list(APPEND man_pages ${CMAKE_BINARY_DIR}/man/${page}.1)
endforeach()
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Pictures the desktop knows: their type by name and first bytes, and their previews.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quortel-paint.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quortel-paint.thumbnailer
        DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
