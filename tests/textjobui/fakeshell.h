#pragma once

#include "support/fakeshell.h"
