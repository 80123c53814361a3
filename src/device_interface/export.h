#pragma once

// Marks a class or function that crosses a library boundary. Everything else stays hidden.
#define TOV_EXPORT __attribute__((visibility("default")))
