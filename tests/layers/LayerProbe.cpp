// One header of a layer, included from a target that links another layer.
#include PROBE_HEADER
