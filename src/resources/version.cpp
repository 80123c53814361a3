namespace resources {

// The version block, where `what` and `strings` find it in the library's file.
[[gnu::used, gnu::retain]] constexpr char kVersionBlock[] =
    "@(#)TOV_CAL " TOV_CAL_VERSION ", calibration of data acquisition boards";

}  // namespace resources
