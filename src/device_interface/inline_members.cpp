#include "device_interface/export.h"
