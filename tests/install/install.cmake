# The previews desktops find: GNOME's factory looks up what quortel-import left in the cache,
# and the thumbnailer runs in GNOME's sandbox.
add_test(NAME desktop_previews
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/desktop_previews.sh $<TARGET_FILE:quortel-import>
                 $<TARGET_FILE:quortel-thumbnail>)
set_tests_properties(desktop_previews PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)

# The install as a family gets it: the files in place, and the launcher giving each user a
# pictures folder, with the installed program's window under Xvfb.
if(TARGET quortel-paint)
  add_test(NAME install
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                   $<TARGET_FILE:quortel-draw>)
  set_tests_properties(install PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
  # The manual pages render without warnings and keep up with --help.
  add_test(NAME man_pages
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/man_pages.sh ${CMAKE_BINARY_DIR}/man
                   $<TARGET_FILE:quortel-paint>)
  set_tests_properties(man_pages PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()
