#pragma once

// Dispatches every waiting message, so that a long run keeps its dialog alive. Returns 0, having
// posted it again, when it meets the quit message; the caller must then stop.
int PumpWaitingMessages();
