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
