#pragma once

#include <string>
#include <utility>

// The library's module-wide objects.

class CTov_calApp {
 public:
  // Runs when the host loads the library.
  bool InitInstance();
};

// A file of calibration values that the host has named. A later path replaces an earlier one.
struct RegisteredFile {
  void Register(std::string new_path) {
    path = std::move(new_path);
    registered = true;
  }
  bool Usable() const { return registered && !path.empty(); }

  std::string path;
  bool registered = false;
};

extern RegisteredFile adc_file;
extern CTov_calApp theApp;
extern RegisteredFile dac_file;
extern RegisteredFile vref_file;
