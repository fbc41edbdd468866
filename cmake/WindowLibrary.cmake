# The libraries of the program's own that it loads, and the program that loads them.
#
# The toolkit's libraries first among a window library's dependencies, the one the others need
# first: Core, Gui, Widgets. A library loaded at run time is bound through the program's own
# libraries first, then through its dependencies in this order, so each of the toolkit's many
# references to Core's symbols (and Widgets' to Gui's) then finds them one or two libraries
# sooner than in the order of the links (Widgets, Gui, Core). The linker names them in the order
# it first meets them, and options come before the objects and the libraries.
#
#   kvelt_toolkit_first(TARGET)
function(kvelt_toolkit_first target)
  target_link_options(${target} PRIVATE $<TARGET_LINKER_FILE:Qt6::Core>
                      $<TARGET_LINKER_FILE:Qt6::Gui> $<TARGET_LINKER_FILE:Qt6::Widgets>)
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
