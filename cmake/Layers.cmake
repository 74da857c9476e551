# The layers: the one table of what each part may include, read by the build and by the layers
# test (tests/layers/check_layers.cmake). A layer is the library quortel_<layer> (app, app_web
# and cli are programs); it names its folders and the layers its files include (USES).
# quortel_library gives a library the headers of its own layer and, through the libraries it
# links, of what it uses, so an include from a layer above does not compile. A layer with a
# DOOR is included only through the headers it names, but by the layers that name it INSIDE
# (which counts as a use as well); the layers test checks that, and that every use listed is
# one the files make.
function(quortel_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;USES;INSIDE;DOOR")
  set(QUORTEL_LAYERS ${QUORTEL_LAYERS} ${layer} PARENT_SCOPE)
  set(QUORTEL_LAYER_${layer}_FOLDERS ${arg_FOLDERS} PARENT_SCOPE)
  set(QUORTEL_LAYER_${layer}_USES ${arg_USES} ${arg_INSIDE} PARENT_SCOPE)
  set(QUORTEL_LAYER_${layer}_INSIDE ${arg_INSIDE} PARENT_SCOPE)
  set(QUORTEL_LAYER_${layer}_DOOR ${arg_DOOR} PARENT_SCOPE)
endfunction()

# From the top down. The programs.
quortel_layer(app FOLDERS app
              USES exchange_png machine machine_sdl printing program settings shell)
quortel_layer(app_web FOLDERS app/web
              USES app exchange machine machine_web pictures program settings shell)
quortel_layer(cli FOLDERS cli
              USES arguments core display draw_script exchange exchange_book exchange_png
                   machine_headless pictures printing program replay settings sound)

# The program's stack: the program over the tools and the shell, both over the services
# (input and pictures over the display, and sound), which reach the host only by machine.h.
quortel_layer(program FOLDERS src/program
              USES core display input machine pictures settings shell sound tools)
quortel_layer(tools FOLDERS src/tools USES core display input shell sound)
quortel_layer(shell FOLDERS src/shell USES core display input pictures sound)
quortel_layer(input FOLDERS src/input USES core display machine)
quortel_layer(pictures FOLDERS src/pictures USES core display machine)
quortel_layer(sound FOLDERS src/sound USES core machine)
quortel_layer(display FOLDERS src/display USES core machine)

# Beside it: the program run from a script, pictures to and from files (which show the frame
# as the machine presents it), and scripts of display calls.
quortel_layer(replay FOLDERS src/replay
              USES arguments core exchange exchange_png machine_headless program settings
              INSIDE machine)
quortel_layer(exchange_png FOLDERS src/exchange/png USES core display exchange pictures)
# Pictures on paper: the page layout printing and the art book share (Cairo), and printing
# itself (CUPS), which takes the program's prints.
quortel_layer(exchange_book FOLDERS src/exchange/book USES core display exchange pictures)
quortel_layer(printing FOLDERS src/printing USES exchange_book program)
quortel_layer(exchange FOLDERS src/exchange USES arguments core display pictures INSIDE machine)
quortel_layer(draw_script FOLDERS src/draw_script USES arguments core display)

# The hosts, and the interface to them with the emulated PC parts and what every host shares.
quortel_layer(machine_sdl FOLDERS src/machine/sdl USES core settings INSIDE machine)
quortel_layer(machine_web FOLDERS src/machine/web USES core settings INSIDE machine)
quortel_layer(machine_headless FOLDERS src/machine/headless USES settings INSIDE machine)
# machine/host/hands.h takes the hand's part of the settings record (settings/hand_settings.h).
quortel_layer(machine FOLDERS src/machine src/machine/pc src/machine/host USES settings
              DOOR machine/machine.h)

# Leaves.
quortel_layer(settings FOLDERS src/settings USES arguments core)
quortel_layer(arguments FOLDERS src/arguments USES core)
quortel_layer(core FOLDERS src/core)
