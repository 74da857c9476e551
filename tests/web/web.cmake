# End to end in the browser: the web site (scripts/build web) in headless chromium, driven by
# tests/web/driver.mjs, against quortel-replay doing the same; the firefox_ ones run their script
# in firefox-esr. Each test skips (77) where the browser, the driver's packages (npm ci in
# tests/web) or the site are missing.
if(TARGET compare-screenshot)
  set(QUORTEL_WEB_SITE ${PROJECT_SOURCE_DIR}/build/web/site CACHE PATH
      "The built web site the browser tests open")
  set(web_tests intro draw draw_tablet finger_press pictures share download_all storage_refused
      storage_full keep undo_stroke undo_chord naming chooser tabs_saves tabs_unsaved notice_full
      notice_address upgrade print firefox_intro firefox_draw firefox_draw_tablet firefox_pictures
      firefox_keep firefox_undo_stroke firefox_undo_chord firefox_print)
  foreach(test ${web_tests})
    set(browser chromium)
    set(name ${test})
    if(test MATCHES "^firefox_(.*)")
      set(browser firefox)
      set(name ${CMAKE_MATCH_1})
    endif()
    set(script ${name})
    set(extra)
    if(name STREQUAL share)
      set(extra $<TARGET_FILE:quortel-import> $<TARGET_FILE:quortel-export>)
    elseif(name MATCHES "^(print|download_all)$")
      set(extra $<TARGET_FILE:quortel-export>)
    elseif(name STREQUAL draw_tablet)
      # Upright, the buttons below the picture, two device pixels to a CSS pixel.
      set(script draw)
      set(extra --viewport 768x1024 --scale 2)
    elseif(name MATCHES "^(storage|undo|tabs|notice)_(.*)")
      set(script ${CMAKE_MATCH_1})
      set(extra ${CMAKE_MATCH_2})
    endif()
    add_test(NAME e2e_web_${test}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/${script}.sh
                     $<TARGET_FILE:quortel-replay> $<TARGET_FILE:quortel-draw>
                     $<TARGET_FILE:compare-screenshot> ${QUORTEL_PICTURES_DIR}
                     ${QUORTEL_WEB_SITE} ${extra})
    set(environment QUORTEL_E2E_CONTROLS=${QUORTEL_E2E_CONTROLS} QUORTEL_WEB_BROWSER=${browser})
    set_tests_properties(e2e_web_${test} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180
                         ENVIRONMENT "${environment}")
  endforeach()
endif()
