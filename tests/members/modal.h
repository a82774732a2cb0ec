#pragma once
// The members tests drive modal dialogs through the shared helper.
#include "support/modal.h"
