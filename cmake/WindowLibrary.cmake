# The libraries of the program's own that it loads, and the program that loads them.
#
# The libraries a window library's look-ups search, in the order they search them: a library
# loaded at run time is bound through the libraries the program was started with first (the
# program, the C library, the dynamic linker: app/main.cpp), then through the loaded library's
# own list, itself first and its dependencies after it, in the order it names them, then theirs.
# Each of the toolkit's libraries looks up the symbols of those it links there, and most of the
# libraries under it (they are not linked -Bsymbolic) their own too, each passing every library
# before the one that has it. So the window's library names first, in this order, the libraries
# whose symbols are looked up most (LD_DEBUG=bindings over the window's start-up with Debian
# 12's Qt 6.4): Core (2,900 look-ups), Gui (1,900), ICU's common library (690, from ICU's
# i18n), D-Bus's (460, most its own), Widgets (360), Qt's D-Bus module, the C++ run-time,
# systemd's, HarfBuzz, X11, libpng, FreeType, BLAKE2, zstd, libmd and liblzma (220 to 60 each,
# most their own). Only those the toolkit itself loads are named, each as the toolkit finds it
# (`ldd`), so no library is loaded that would not be anyway, and the look-ups find what they
# found before (the same symbols of the same libraries); named though the window's code uses
# none of them. Over the window's start-up, the look-ups search about 90,000 libraries in all,
# 7.5 a look-up; with Core, Gui and Widgets alone first, 130,000.
set(KVELT_LOOKED_UP_MOST Qt6Core Qt6Gui icuuc dbus-1 Qt6Widgets Qt6DBus stdc++ systemd harfbuzz
                         X11 png16 freetype b2 zstd md lzma)

#   kvelt_toolkit_first(TARGET)
function(kvelt_toolkit_first target)
  get_target_property(widgets Qt6::Widgets LOCATION)
  execute_process(COMMAND ldd ${widgets} OUTPUT_VARIABLE loaded RESULT_VARIABLE failed)
  if(failed)
    set(loaded "")
  endif()
  set(files)
  foreach(name IN LISTS KVELT_LOOKED_UP_MOST)
    # The toolkit's own modules that the program links, as it links them.
    string(REGEX REPLACE "^Qt6" "Qt6::" module ${name})
    if(TARGET ${module})
      get_target_property(file ${module} LOCATION)
      list(APPEND files ${file})
      continue()
    endif()
    string(REPLACE "+" "\\+" pattern "lib${name}")
    if(loaded MATCHES "[\t ]${pattern}\\.so[.0-9]* => ([^ \n]+)")
      list(APPEND files ${CMAKE_MATCH_1})
    endif()
  endforeach()
  # The linker names them in the order it first meets them, and options come before the objects
  # and the libraries; named whether or not the window's code uses them.
  target_link_options(${target} PRIVATE LINKER:--push-state,--no-as-needed ${files}
                      LINKER:--pop-state)
endfunction()

# A library of the program's own (the window's, or the command line's), which the program loads
# from the folder of its libraries beside its own (KVELT_LIBRARY_FOLDER from FROM, the program's
# folder in the build tree) by the name FILE.so, showing nothing but the entry that the version
# script EXPORTS names. A symbol it needs and no library it links has fails the link, not the
# program's start.
#
#   kvelt_loaded_library(TARGET FILE FROM EXPORTS)
function(kvelt_loaded_library target file from exports)
  cmake_path(SET folder NORMALIZE "${from}/${KVELT_LIBRARY_FOLDER}")
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${file}
                        LIBRARY_OUTPUT_DIRECTORY ${folder})
  target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,--version-script=${exports})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports})
endfunction()

# Installs such a library in the folder where the installed program looks for it, without the
# compilers' version notes in .comment, dropped as for the program.
#
#   kvelt_install_loaded_library(TARGET FILE)
function(kvelt_install_loaded_library target file)
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/kvelt2)
  install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/kvelt2/${file}.so\" COMMAND_ERROR_IS_FATAL ANY)")
endfunction()

# A program that links nothing of the C++ run-time (libstdc++, libgcc_s, libm), only the C
# library: compiled without exceptions and run-time type information, and linked by the C
# compiler's driver, which names none of them. Its code may use no operator new, no function of
# the standard library's that is not the C library's, and no static that needs a guard.
#
#   kvelt_without_cxx_runtime(TARGET)
function(kvelt_without_cxx_runtime target)
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
endfunction()
