/* lld's layout of the program with the code that every start-up runs at the front of the code:
   the start and end routines and the procedure linkage table, which lld would put after all the
   program's own functions, come before them, next to the start-up's functions, which
   cmake/startup-order.txt puts first (cmake/StartupOrder.cmake). */
SECTIONS
{
  .init : { KEEP(*(SORT_NONE(.init))) }
  .fini : { KEEP(*(SORT_NONE(.fini))) }
  .plt : { *(.plt) *(.iplt) }
} INSERT BEFORE .text;
