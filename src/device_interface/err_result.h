#pragma once

#include "device_interface/dq_string.h"
#include "device_interface/export.h"
#include "device_interface/object.h"

// How an operation ended: error number 0 and no text, or an error number with its message.
//
// A board has one, and its next operation overwrites it: look at it, or copy it, straight away.
class TOV_EXPORT dqErrResult {
 public:
  dqErrResult() : dqErrResult(0) {}
  explicit dqErrResult(int code);
  virtual ~dqErrResult() = default;

  virtual void ClearError() {
    err_no_ = 0;
    message_.clear();
  }
  virtual void SetError(const dqObject* source, int code);

  int ErrNo() const { return err_no_; }
  const char* ErrMsg() const { return message_.c_str(); }
  void ErrMsg(const char* text) { message_ = text; }

 protected:
  void ErrNo(int code) { err_no_ = code; }

 private:
  int err_no_ = 0;
  dqString message_;
};
