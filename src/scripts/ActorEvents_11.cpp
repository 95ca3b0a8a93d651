#include "scripts/ActorEvents_11.h"
