// The device library's side, declared in the plain types of its interface as a Windows build of it
// would be. A host built against this library's headers links to it only if every name matches.

class dqErrResult {};

class __declspec(dllexport) dqBoard {
 public:
  const dqErrResult& AInScan(int low_channel, int high_channel, long count, long* rate, int range,
                             unsigned short* buffer, int options);
  const dqErrResult& GetSubSystemStatus(int subsystem, int& status, unsigned long& count,
                                        long& index);
  const dqErrResult& SetAISfwCalFactors(const long* factors, int count);
  const dqErrResult& SetAOSfwCalFactors(const long* factors, int count);
};

namespace {
const dqErrResult kDone;
}  // namespace

const dqErrResult& dqBoard::AInScan(int, int, long, long*, int, unsigned short*, int) {
  return kDone;
}
const dqErrResult& dqBoard::GetSubSystemStatus(int, int&, unsigned long&, long&) { return kDone; }
const dqErrResult& dqBoard::SetAISfwCalFactors(const long*, int) { return kDone; }
const dqErrResult& dqBoard::SetAOSfwCalFactors(const long*, int) { return kDone; }

__declspec(dllexport) int dqAInScan(int, int, int, long, long*, int, unsigned short*, int) {
  return 0;
}
__declspec(dllexport) int dqGetIOStatus(int, short*, long*, long*, int) { return 0; }
__declspec(dllexport) unsigned short* dqWinBufAlloc(long) { return nullptr; }
