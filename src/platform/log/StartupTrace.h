#pragma once
// Start-up timings for whoever makes the first frame come sooner: with TIDESHIFT_TRACE_STARTUP set,
// each stage writes "startup trace: <ms> <stage>" to stderr, <ms> on the monotonic clock (the one
// a launcher's timer reads), from any thread. Without it a stage costs one test of a flag.
namespace ts {

void traceStartup(const char* stage);

}  // namespace ts
