namespace resources {

// The version block, where `what` and `strings` find it in the library's file. The build checks
// that it states the project's version.
[[gnu::used, gnu::retain]] constexpr char kVersionBlock[] =
    "@(#)TOV_CAL 1.0.0, calibration of data acquisition boards";

}  // namespace resources
