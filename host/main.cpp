/*
 * Passes the arguments, without the program's own name, to RunCommand and returns its exit status.
 */
#include <iostream>

#include "host/command_line.h"

int main(int argc, char** argv) {
  return host::RunCommand({argv + 1, argv + argc}, std::cout, std::cerr);
}
