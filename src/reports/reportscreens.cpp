#include "reports/reportscreens.h"
