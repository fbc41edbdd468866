// Compiled against one layer's include roots, with a header that the layer must not see: the
// compiler has to fail to find it.
#include KVELT_PROBE_HEADER
