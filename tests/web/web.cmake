# End to end in the browser: the web site (scripts/build web) in headless chromium, driven by
# tests/web/driver.mjs, against quortel-replay doing the same. Each test skips (77) where
# chromium, the driver's packages (npm ci in tests/web) or the site are missing.
if(TARGET compare-screenshot)
  set(QUORTEL_WEB_SITE ${PROJECT_SOURCE_DIR}/build/web/site CACHE PATH
      "The built web site the browser tests open")
  set(web_tests intro draw draw_tablet pictures share storage_refused storage_full keep
      undo_stroke undo_chord naming chooser tabs_saves tabs_unsaved notice_full notice_address
      upgrade)
  foreach(test ${web_tests})
    set(script ${test})
    set(extra)
    if(test STREQUAL share)
      set(extra $<TARGET_FILE:quortel-import> $<TARGET_FILE:quortel-export>)
    elseif(test STREQUAL draw_tablet)
      # Upright, the buttons below the picture, two device pixels to a CSS pixel.
      set(script draw)
      set(extra --viewport 768x1024 --scale 2)
    elseif(test MATCHES "^(storage|undo|tabs|notice)_(.*)")
      set(script ${CMAKE_MATCH_1})
      set(extra ${CMAKE_MATCH_2})
    endif()
    add_test(NAME e2e_web_${test}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/${script}.sh
                     $<TARGET_FILE:quortel-replay> $<TARGET_FILE:quortel-draw>
                     $<TARGET_FILE:compare-screenshot> ${QUORTEL_PICTURES_DIR}
                     ${QUORTEL_WEB_SITE} ${extra})
    set_tests_properties(e2e_web_${test} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180
                         ENVIRONMENT QUORTEL_E2E_CONTROLS=${QUORTEL_E2E_CONTROLS})
  endforeach()
endif()
