/*
 * Loads coefficients and reference voltages from the sections of a file into the engine and has
 * the engine store them. Each updater registers its path on construction. An update returns false
 * if there is no engine or the values cannot be read. True means that the store was attempted; its
 * failure shows only in the engine's fileStoreFailed.
 */
#include "framework/updaters.h"

#include <utility>

#include "device_interface/log_stream.h"
#include "framework/application.h"

dqADCUpdater::dqADCUpdater(std::string path) { adc_file.Register(std::move(path)); }

bool dqADCUpdater::Update() {
  if (engine_ == nullptr || !adc_file.Usable()) return false;
  const auto lines = ReadSection(adc_file.path, "ADC Coefficients", engine_->adcCoeffCount);
  if (!lines) return false;

  lout(kLogMemory) << "Opened " << adc_file.path << "..." << tab << endl;
  for (unsigned i = 0; i < lines->size(); ++i) {
    // Narrowed to 16 bits before logging, so the log shows the value that the engine is given.
    const auto value = static_cast<std::uint16_t>(ParseCoefficient((*lines)[i]));
    lout(kLogMemory) << "Set coeff[" << i << "]=" << value << endl;
    engine_->SetADCoefficient(i, value);
  }
  lout(kLogMemory) << untab;

  // With a wrong number of lines nothing is stored, though the engine has by now taken the values
  // that were read.
  if (lines->size() != engine_->adcCoeffCount) return false;
  if (engine_->StoreADCCoefficients() == 0) engine_->fileStoreFailed = true;
  return true;
}

dqDACUpdater::dqDACUpdater(std::string path) { dac_file.Register(std::move(path)); }

bool dqDACUpdater::UpdateWith(unsigned values_per_coefficient) {
  if (engine_ == nullptr || !dac_file.Usable()) return false;
  // The section is one flat list: 8 coefficients of 2 values each need 16 lines, set under the
  // indexes 0 to 15.
  const std::size_t count = engine_->dacCoeffCount * values_per_coefficient;
  const auto lines = ReadSection(dac_file.path, "DAC Coefficients", count);
  if (!lines) return false;

  for (unsigned i = 0; i < lines->size(); ++i) {
    engine_->SetDACCoefficient(i, ParseCoefficient((*lines)[i]));
  }
  if (lines->size() != count) return false;
  // Zero from the store means failure. It is recorded in the engine, and the update still counts
  // as done.
  if (engine_->StoreDACCoefficients() == 0) engine_->fileStoreFailed = true;
  return true;
}

dqVRefUpdater::dqVRefUpdater(std::string path) { vref_file.Register(std::move(path)); }

std::string dqVRefUpdater::GetPath() { return vref_file.path; }

std::optional<std::vector<float>> dqVRefUpdater::ReadReferences(std::size_t count,
                                                                ValueStart start) {
  if (!vref_file.Usable()) return std::nullopt;
  return ReadReferenceSection(GetPath(), count, start);
}

bool dqVRefUpdater::Update() {
  if (engine_ == nullptr) return false;
  const auto references = ReadReferences(engine_->refCount, ValueStart::kFirstDigit);
  if (!references) return false;
  // The references go over in a single call, unlike the coefficients, which are set one by one
  // before their store.
  if (engine_->StoreReferenceVoltages(engine_->refCount, references->data()) == 0) {
    engine_->fileStoreFailed = true;
  }
  return true;
}
