# quortel-export and quortel-import: pictures to and from PNG.
add_library(quortel_picture_exchange STATIC cli/picture_exchange.cpp cli/exchange_command_line.cpp)
target_link_libraries(quortel_picture_exchange PUBLIC quortel_cli_support quortel_pictures)
add_executable(quortel-export cli/quortel_export.cpp)
target_link_libraries(quortel-export PRIVATE quortel_picture_exchange)
add_executable(quortel-import cli/quortel_import.cpp)
target_link_libraries(quortel-import PRIVATE quortel_picture_exchange)

# Both work on the pictures of the folder they run in, so they go on the PATH.
include(GNUInstallDirs)
install(TARGETS quortel-export quortel-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
