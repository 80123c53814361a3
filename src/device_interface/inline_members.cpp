// Compiled with every inline function kept, so that the library exports the inline members of the
// device and node classes whether it calls them or not.

#include "device_interface/board.h"
#include "device_interface/board_tests.h"
#include "device_interface/cal_pot.h"
#include "device_interface/component_node.h"
#include "device_interface/converters.h"
#include "device_interface/device_library.h"
#include "device_interface/dq_string.h"
#include "device_interface/err_result.h"
#include "device_interface/halden_boards.h"
#include "device_interface/log_stream.h"
#include "device_interface/net_boards.h"
#include "device_interface/object.h"
#include "device_interface/oskel.h"
#include "device_interface/pci_board.h"
#include "device_interface/property_items.h"
#include "device_interface/usb_boards.h"
