# quortel-export and quortel-import: pictures to and from PNG.
add_library(quortel_picture_exchange STATIC cli/picture_exchange.cpp cli/exchange_command_line.cpp)
target_link_libraries(quortel_picture_exchange PUBLIC quortel_cli_support quortel_pictures)
add_executable(quortel-export cli/quortel_export.cpp)
target_link_libraries(quortel-export PRIVATE quortel_picture_exchange)
add_executable(quortel-import cli/quortel_import.cpp)
target_link_libraries(quortel-import PRIVATE quortel_picture_exchange)
