// Compiled so that every inline member of these exported classes gets a symbol.

#include "framework/cal_method.h"
#include "framework/page_manager.h"
#include "framework/updaters.h"
