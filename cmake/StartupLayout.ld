/* lld's layout of the program, with what every start-up reads together: the start and end
   routines and the procedure linkage table, which lld would put after all the program's own
   functions, come before them, next to the start-up's functions that cmake/startup-order.txt
   puts first; the resources' data (the icon's pixels, which only a window system reads, once)
   comes after all the read-only data that the start-up reads (cmake/StartupOrder.cmake). */
SECTIONS
{
  .init : { KEEP(*(SORT_NONE(.init))) }
  .fini : { KEEP(*(SORT_NONE(.fini))) }
  .plt : { *(.plt) *(.iplt) }
} INSERT BEFORE .text;
SECTIONS
{
  .rodata.resources : { *(.rodata._ZL16qt_resource_data) }
} INSERT AFTER .eh_frame;
