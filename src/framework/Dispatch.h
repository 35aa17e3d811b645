#pragma once
// Where the framework hands an event to a handler: every exception that the
// handler lets through ends up in the default error report, and the program goes on.
#include <exception>

namespace fw {

// Shows the error through the current application's default error report.
void ReportException(std::exception_ptr error) noexcept;

template <class F>
void Dispatch(F&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ReportException(std::current_exception());
  }
}

}  // namespace fw
