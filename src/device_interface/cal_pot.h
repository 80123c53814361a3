#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "device_interface/dq_string.h"
#include "device_interface/export.h"

// What a pot adjusts. It is the host's to use; calibration only carries it along.
enum class dqTrimPot : std::uint32_t { kOther, kOffset, kGain, kReference };

// One trim pot of the board picture, in that picture's pixels. Its width chooses how it is drawn.
//
// Both the host and the calibration library create pots, so the class names the heap they come
// from.
class TOV_EXPORT dqCalPot {
 public:
  dqCalPot(unsigned x, unsigned y, unsigned width, unsigned height, const char* label)
      : dqCalPot(dqTrimPot::kOther, x, y, width, height, label) {}
  dqCalPot(dqTrimPot type, unsigned x, unsigned y, unsigned width, unsigned height,
           const char* label)
      : x_(x),
        y_(y),
        width_(width),
        height_(height),
        trim_type_(static_cast<unsigned>(type)),
        label_(label) {}
  dqCalPot(const dqCalPot& other)
      : dqCalPot(dqTrimPot{other.trim_type_}, other.x_, other.y_, other.width_, other.height_,
                 other.label_.c_str()) {}
  dqCalPot& operator=(const dqCalPot&) = default;
  virtual ~dqCalPot() {}

  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* pot) { ::operator delete(pot); }

  unsigned& X() { return x_; }
  unsigned& Y() { return y_; }
  unsigned& Width() { return width_; }
  unsigned& Height() { return height_; }
  unsigned& TrimType() { return trim_type_; }
  dqString& Label() { return label_; }

  unsigned X() const { return x_; }
  unsigned Y() const { return y_; }
  unsigned Width() const { return width_; }
  unsigned Height() const { return height_; }
  unsigned TrimType() const { return trim_type_; }
  const dqString& Label() const { return label_; }

 private:
  unsigned x_;
  unsigned y_;
  unsigned width_;
  unsigned height_;
  unsigned trim_type_;
  dqString label_;
};
