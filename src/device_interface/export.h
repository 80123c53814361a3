#pragma once

// Marks a class or function that crosses a library boundary. Everything else stays hidden.
//
// On Windows the library is a DLL: its own sources, built with TOV_CAL_BUILD, export what is
// marked, and a host that includes these headers imports it. Elsewhere the mark is a visibility.
#if defined(_WIN32)
#if defined(TOV_CAL_BUILD)
#define TOV_EXPORT __declspec(dllexport)
#else
#define TOV_EXPORT __declspec(dllimport)
#endif
#else
#define TOV_EXPORT __attribute__((visibility("default")))
#endif
