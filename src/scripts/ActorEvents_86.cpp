#include "scripts/ActorEvents_86.h"
