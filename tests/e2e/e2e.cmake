# End to end: the real program in a real window under Xvfb, against quortel-replay's shot of
# the same moment.
if(TARGET quortel-paint)
  add_executable(compare-screenshot ${CMAKE_CURRENT_LIST_DIR}/compare_screenshot.cpp)
  target_link_libraries(compare-screenshot PRIVATE quortel_machine PNG::PNG)
  add_test(NAME e2e_main_screen
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/main_screen.sh
                   $<TARGET_FILE:quortel-paint> $<TARGET_FILE:quortel-replay>
                   $<TARGET_FILE:quortel-draw> $<TARGET_FILE:compare-screenshot>
                   ${QUORTEL_PICTURES_DIR})
  set_tests_properties(e2e_main_screen PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
  add_test(NAME e2e_tools
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tools.sh
                   $<TARGET_FILE:quortel-paint> $<TARGET_FILE:quortel-replay>
                   $<TARGET_FILE:quortel-draw> $<TARGET_FILE:compare-screenshot>
                   ${QUORTEL_PICTURES_DIR})
  set_tests_properties(e2e_tools PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
