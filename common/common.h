#pragma once

// The shared procedures and state of the suite, linked into every program.
#include "constants.h"
#include "database_access.h"
#include "shared_state.h"
#include "startup.h"
