# End to end: the real program in a real window under Xvfb, driven by xdotool, against
# quortel-replay doing the same. Each script is a test of its own, so they run side by side.
if(TARGET quortel-paint)
  add_executable(compare-screenshot ${CMAKE_CURRENT_LIST_DIR}/compare_screenshot.cpp)
  target_link_libraries(compare-screenshot PRIVATE quortel_machine PNG::PNG)
  add_executable(tone-check ${CMAKE_CURRENT_LIST_DIR}/tone_check.cpp)
  # The scripts click controls by name: their points as shell variables, written from the
  # program's own layout tables (tests/controls.h).
  add_executable(controls-sh ${CMAKE_CURRENT_LIST_DIR}/controls_sh.cpp)
  target_include_directories(controls-sh PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
  target_link_libraries(controls-sh PRIVATE quortel_shell)
  set(QUORTEL_E2E_CONTROLS ${CMAKE_CURRENT_BINARY_DIR}/e2e/controls.sh)
  add_custom_command(OUTPUT ${QUORTEL_E2E_CONTROLS}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/e2e
                     COMMAND controls-sh ${QUORTEL_E2E_CONTROLS}
                     DEPENDS controls-sh VERBATIM)
  add_custom_target(e2e_controls ALL DEPENDS ${QUORTEL_E2E_CONTROLS})
  foreach(test intro main_screen tools undo commands sound open_picture picture_chooser
               quick_clicks full_screen full_screen_openbox click_to_drag keyboard chord_wait)
    set(script ${test})
    set(extra)
    if(test STREQUAL sound)
      set(extra $<TARGET_FILE:tone-check> $<TARGET_FILE:quortel-tune>)
    elseif(test STREQUAL full_screen_openbox)
      # The same under a small window manager.
      set(script full_screen)
      set(extra openbox)
    endif()
    add_test(NAME e2e_${test}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/${script}.sh
                     $<TARGET_FILE:quortel-paint> $<TARGET_FILE:quortel-replay>
                     $<TARGET_FILE:quortel-draw> $<TARGET_FILE:compare-screenshot>
                     ${QUORTEL_PICTURES_DIR} ${extra})
    set_tests_properties(e2e_${test} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180
                         ENVIRONMENT QUORTEL_E2E_CONTROLS=${QUORTEL_E2E_CONTROLS})
  endforeach()
  find_package(X11)
  if(X11_FOUND)
    add_executable(close-window ${CMAKE_CURRENT_LIST_DIR}/close_window.cpp)
    target_link_libraries(close-window PRIVATE X11::X11)
    add_test(NAME e2e_recovery
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/recovery.sh
                     $<TARGET_FILE:quortel-paint> $<TARGET_FILE:quortel-replay>
                     $<TARGET_FILE:quortel-draw> $<TARGET_FILE:compare-screenshot>
                     ${QUORTEL_PICTURES_DIR} $<TARGET_FILE:close-window>)
    set_tests_properties(e2e_recovery PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180
                         ENVIRONMENT QUORTEL_E2E_CONTROLS=${QUORTEL_E2E_CONTROLS})
    # The settings of the window, bare and under a small window manager.
    foreach(wm "" openbox)
      set(name e2e_settings)
      if(wm)
        set(name e2e_settings_${wm})
      endif()
      add_test(NAME ${name}
               COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/settings.sh
                       $<TARGET_FILE:quortel-paint> $<TARGET_FILE:quortel-replay>
                       $<TARGET_FILE:quortel-draw> $<TARGET_FILE:compare-screenshot>
                       ${QUORTEL_PICTURES_DIR} $<TARGET_FILE:close-window> ${wm})
      set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180
                           ENVIRONMENT QUORTEL_E2E_CONTROLS=${QUORTEL_E2E_CONTROLS})
    endforeach()
  endif()
  # A pictures folder shared by several real users (made for the test; needs root).
  add_test(NAME e2e_shared_folder
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/shared_folder.sh
                   $<TARGET_FILE:quortel-replay> $<TARGET_FILE:quortel-export>
                   $<TARGET_FILE:quortel-thumbnail> ${QUORTEL_PICTURES_DIR})
  set_tests_properties(e2e_shared_folder PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL ON
                       ENVIRONMENT QUORTEL_E2E_CONTROLS=${QUORTEL_E2E_CONTROLS})
endif()
