// A host: it includes the headers without building the library, and so imports.

#include "device_interface/board.h"
#include "device_interface/device_library.h"
#include "tests/windows/sample_library.h"

// Calls by name, not through the virtual table, so that each one needs its symbol.
void Scan(dqBoard& board) {
  long rate = 1000, count = 0, index = 0;
  short status = 0;
  unsigned long acquired = 0;
  int state = 0;
  const long factors[4] = {};
  std::uint16_t* buffer = dqWinBufAlloc(8);
  dqAInScan(0, 0, 0, 8, &rate, 0, buffer, dq::kScanBackground);
  dqGetIOStatus(0, &status, &count, &index, dq::kAnalogInputSubsystem);
  board.dqBoard::AInScan(0, 0, 8, &rate, 0, buffer, dq::kScanBackground);
  board.dqBoard::GetSubSystemStatus(dq::kAnalogInputSubsystem, state, acquired, index);
  board.dqBoard::SetAISfwCalFactors(factors, 4);
  board.dqBoard::SetAOSfwCalFactors(factors, 4);
}

int main() {
  const Marked marked(MarkedFunction(1));
  return marked.Twice() == 4 && marked.Name() == "marked" ? 0 : 1;
}
