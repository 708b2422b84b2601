#pragma once
// Time is given to the engine, never looked up by it: everything that moves or waits
// reads one of these clocks, and only the real clock reads the system's.

#include <chrono>
#include <cstdint>
#include <ctime>

namespace stage {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now_ms() const = 0;
};

// Monotonic time since the clock was made.
class Real_Clock final : public Clock {
 public:
  Real_Clock() : start_(std::chrono::steady_clock::now()) {}
  double now_ms() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Time that moves only when told to: tests and the headless host run on it.
class Manual_Clock final : public Clock {
 public:
  double now_ms() const override { return now_; }
  void advance(double ms) { now_ += ms; }
  void set(double ms) { now_ = ms; }

 private:
  double now_ = 0;
};

// The date and time of day, for what records when it happened (a saved calculation):
// seconds since 1970 UTC, and how many minutes the local time is ahead of UTC.
struct Calendar_Time {
  std::int64_t utc_seconds = 0;
  int offset_minutes = 0;
};

// The system's calendar: only the hosts of a real device read it.
inline Calendar_Time system_calendar() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<std::int64_t>(now), static_cast<int>(local.tm_gmtoff / 60)};
}

}  // namespace stage
