# The install as a family gets it: the files in place, and the launcher giving each user a
# pictures folder, with the installed program's window under Xvfb.
if(TARGET quortel-paint)
  add_test(NAME install
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                   $<TARGET_FILE:quortel-draw>)
  set_tests_properties(install PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
