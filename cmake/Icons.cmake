# The program's icon, rendered from packaging/kvelt2.svg at build time by librsvg's
# rsvg-convert: PNGs for the desktop's icon theme, and raw pixels for the window itself.
#
#   kvelt_icon_png(SIDE OUT)     the icon as a SIDE x SIDE PNG in the current build folder,
#                                at icons/SIDExSIDE/kvelt2.png; OUT names its path
#   kvelt_window_icon(TARGET)    TARGET's resources get the icon at each of the window's sizes as
#                                :/MAINICON/SIDE.rgba, square raw RGBA pixels (icon_pixels)
find_program(KVELT_RSVG_CONVERT rsvg-convert REQUIRED)
set(KVELT_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/kvelt2.svg)
# A title bar, a task bar and a task switcher, each also at twice the size.
set(KVELT_WINDOW_ICON_SIDES 16 22 32 48 64 128)

function(kvelt_icon_png side out)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/icons/${side}x${side})
  add_custom_command(OUTPUT ${folder}/kvelt2.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${KVELT_RSVG_CONVERT} --width ${side} --height ${side} --output ${folder}/kvelt2.png
            ${KVELT_ICON_SVG}
    DEPENDS ${KVELT_ICON_SVG} VERBATIM)
  set(${out} ${folder}/kvelt2.png PARENT_SCOPE)
endfunction()

function(kvelt_window_icon target)
  set(files)
  foreach(side IN LISTS KVELT_WINDOW_ICON_SIDES)
    kvelt_icon_png(${side} png)
    set(rgba ${CMAKE_CURRENT_BINARY_DIR}/MAINICON/${side}.rgba)
    add_custom_command(OUTPUT ${rgba}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/MAINICON
      COMMAND icon_pixels ${png} ${rgba}
      DEPENDS ${png} icon_pixels VERBATIM)
    list(APPEND files ${rgba})
  endforeach()
  # Stored as they are: decompressing them would map a compression library's working memory
  # for these few reads.
  qt_add_resources(${target} icon PREFIX / BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${files}
                   OPTIONS --no-compress)
endfunction()
