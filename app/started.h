#pragma once
// The readiness notification of a service manager, sent when the program has
// started: tools that start Zelvik (a session, the start-up bench) learn the
// moment without polling its window.

// Sends "READY=1" to the datagram socket named in NOTIFY_SOCKET (a path, or
// an abstract name when it starts with '@') and removes the variable, so
// that programs started from Zelvik (a browser) do not report in its name.
// Returns whether the message went out; without the variable it sends
// nothing.
bool notifyReady();
