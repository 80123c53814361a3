/*
 * Gives typed access to the properties of the hosted display controls. Each getter or setter
 * passes a property id to Get or Put in DispatchDriver, which forward to the control's property
 * object. The bar meter's scale and bars are property objects of their own, fetched from the meter
 * and wrapped anew at each call. The setters are const because they change the control and not the
 * wrapper.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/ui/window.h"

// The four hosted display controls, driven through their properties.

// An object with properties. While it is attached to none, it ignores what it is told and answers
// zero, as the controls of a page that was never shown do.
class DispatchDriver {
 public:
  // Borrows the object and does not delete it. Null is allowed and gives a detached driver.
  explicit DispatchDriver(ui::Dispatch* properties) : properties_(properties) {}

 protected:
  template <class Type>
  Type Get(int id, std::int16_t index = 0) const {
    // std::get throws std::bad_variant_access unless the property holds exactly this type, so the
    // template argument must match what the control returns.
    return properties_ != nullptr ? std::get<Type>(properties_->Get(id, index)) : Type{};
  }
  void Put(int id, const ui::Dispatch::Value& value) const {
    // The value takes its kind from the argument's C++ type, so the setters' parameter types
    // matter: a float property needs a float.
    if (properties_ != nullptr) properties_->Put(id, value);
  }

 private:
  ui::Dispatch* properties_;
};

// A handle on a hosted control, valid while its window is open.
template <ui::Kind kKind>
class HostedControl : public DispatchDriver {
 public:
  // The property object is looked up once, here; the handle does not look for it again later.
  explicit HostedControl(ui::Control control) : DispatchDriver(control.Properties()) {}

  // Makes a control that the window's template lacks.
  static ui::Control Create(ui::Window& parent, const std::string& caption, unsigned style,
                            const ui::Rect& bounds, int id) {
    // The kind comes from the template argument, so dqLedCtrl::Create makes an LED. The result is
    // a plain control, which still has to be wrapped in a handle.
    return parent.AddControl({kKind, id, bounds, caption, style});
  }

  ui::Color GetBackColor() const { return Get<ui::Color>(kBackColor); }
  void SetBackColor(ui::Color color) const { Put(kBackColor, color); }

 private:
  // One id serves every kind of control, so the colour accessors can live in this template.
  static constexpr int kBackColor = -501;
};

class dq3dframe : public HostedControl<ui::Kind::kFrame3d> {
 public:
  using HostedControl::HostedControl;
};

// The scale is a part of a meter and has no window of its own, so it derives from DispatchDriver
// directly.
class dqBarMeterScale : public DispatchDriver {
 public:
  using DispatchDriver::DispatchDriver;

  float GetMinimum() const { return Get<float>(kMinimum); }
  void SetMinimum(float value) const { Put(kMinimum, value); }
  float GetMaximum() const { return Get<float>(kMaximum); }
  void SetMaximum(float value) const { Put(kMaximum, value); }
  float GetLowLimit() const { return Get<float>(kLowLimit); }
  float GetHighLimit() const { return Get<float>(kHighLimit); }
  void SetColor6(ui::Color color) const { Put(kColor6, color); }
  void SetColor7(ui::Color color) const { Put(kColor7, color); }
  void SetColor8(ui::Color color) const { Put(kColor8, color); }

 private:
  // The unnumbered entries count up from 4, so kHighLimit is 5 and the colours are 6 to 8.
  // Inserting an entry among them would shift the ids.
  enum { kMinimum = 1, kMaximum = 2, kLowLimit = 4, kHighLimit, kColor6, kColor7, kColor8 };
};

class dqBarMeterBar : public DispatchDriver {
 public:
  using DispatchDriver::DispatchDriver;

  void SetColor(ui::Color color) const { Put(kColor, color); }
  void SetValue(float value) const { Put(kValue, value); }

 private:
  enum { kColor = 2, kValue = 5 };
};

class dqBarMeter : public HostedControl<ui::Kind::kBarMeter> {
 public:
  using HostedControl::HostedControl;

  // On a detached meter Get returns a null pointer, so the scale is detached too and calls on it
  // do nothing.
  dqBarMeterScale GetScale() const { return dqBarMeterScale(Get<ui::Dispatch*>(kScale)); }
  dqBarMeterBar GetBar(std::int16_t index) const {
    return dqBarMeterBar(Get<ui::Dispatch*>(kBar, index));
  }

 private:
  enum { kScale = 1, kBar = 4 };
};

class dqDVMCtrl : public HostedControl<ui::Kind::kVoltmeter> {
 public:
  using HostedControl::HostedControl;

  void SetValue(float value) const { Put(kValue, value); }
  void SetUnits(const std::string& units) const { Put(kUnits, units); }
  float GetLowLimit() const { return Get<float>(kLowLimit); }
  void SetLowLimit(float value) const { Put(kLowLimit, value); }
  float GetHighLimit() const { return Get<float>(kHighLimit); }
  void SetHighLimit(float value) const { Put(kHighLimit, value); }

 private:
  // Ids belong to one control: the value is 2 here but 5 in a meter's bar.
  enum { kValue = 2, kUnits, kLowLimit, kHighLimit };
};

class dqLedCtrl : public HostedControl<ui::Kind::kLed> {
 public:
  using HostedControl::HostedControl;

  void SetColor(ui::Color color) const { Put(kColor, color); }
  void SetOn(bool lit) const { Put(kOn, lit); }

 private:
  enum { kColor = 2, kOn = 6 };
};
