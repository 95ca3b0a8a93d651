#include "scripts/ActorEvents_23.h"
