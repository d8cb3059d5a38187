#pragma once
// The class-wide values scripts share live for the whole run; tests bring them back to the
// values a fresh run starts with, so one test's level cannot leak into the next.

namespace ts {

void resetSharedValuesForTests();

}  // namespace ts
