namespace resources {

// Nothing refers to the version block, so it is kept on purpose. A PE file has no flag that keeps
// a section from the linker; there the compiler's keeping it is enough.
#if defined(__ELF__)
#define TOV_CAL_KEPT gnu::used, gnu::retain
#else
#define TOV_CAL_KEPT gnu::used
#endif

// The version block, where `what` and `strings` find it in the library's file. The build checks
// that it states the project's version.
[[TOV_CAL_KEPT]] constexpr char kVersionBlock[] =
    "@(#)TOV_CAL 1.0.0, calibration of data acquisition boards";

}  // namespace resources
