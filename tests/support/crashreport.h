#pragma once

// A test program that crashes (a fault, an abort) prints the test under way, the thread and the
// stack of the crashing thread before it dies of the signal as it would have, so that a crash
// seen once in a long run shows where it happened. Left out in a sanitizer build, whose own
// reports say more.

// Installs the handlers (once) and follows the tests as they start and end.
void reportCrashes();
// Whether crashes are reported so.
bool reportingCrashes();
