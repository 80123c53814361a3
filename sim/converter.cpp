/*
 * Looks up a range code's full scale and makes it a span. Codes below 100 are symmetric about zero
 * and the rest start at zero: 2 gives -2.5 to 2.5 V, 102 gives 0 to 2.5 V.
 */
#include "sim/converter.h"

#include <map>

namespace sim {

Span SpanOf(int range_code) {
  constexpr int kFirstUnipolarCode = 100;
  static const std::map<int, double> full_scale = {
      {0, 5},      {1, 10},     {2, 2.5},   {3, 1.25},   {4, 1},      {5, 0.625},
      {6, 0.5},    {7, 0.1},    {8, 0.05},  {9, 0.01},   {10, 0.005}, {11, 1.67},
      {12, 0.25},  {13, 0.2},   {14, 2},    {15, 20},    {16, 4},     {100, 10},
      {101, 5},    {102, 2.5},  {103, 2},   {104, 1.25}, {105, 1},    {106, 0.1},
      {107, 0.01}, {109, 1.67}, {110, 0.5}, {111, 0.25}, {112, 0.2},  {113, 0.05},
  };
  const double high = full_scale.at(range_code);
  return {range_code < kFirstUnipolarCode ? -high : 0, high};
}

}  // namespace sim
