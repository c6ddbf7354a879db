#pragma once

class QApplication;

namespace tavix::test {

// The one QApplication of a test binary, created on first use with the
// offscreen platform and a fixed font so that text metrics are the same on
// every machine. Destroyed by the shared main before it returns.
QApplication& app();

}  // namespace tavix::test
