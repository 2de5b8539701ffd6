#pragma once

// The line splitter and whole-file reader moved to core, where every folder can reach them.
#include "core/textfile.h"
