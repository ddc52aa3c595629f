#pragma once
// The seam to the machine: one small interface with two backends, the SDL2
// window and the headless runner with its virtual clock and scripted input.

#include <cstdint>
#include <memory>
#include <string>

struct HostEvent;

class Host {
 public:
  virtual ~Host() = default;
  virtual void Present() = 0;            // shows the framebuffer and the cursor if anything changed
  virtual void PollInput() = 0;          // moves host events into the input queues of console.cpp
  virtual uint32_t NowMs() = 0;          // milliseconds since start
  virtual void SleepUntil(uint32_t ms) = 0;
  virtual void Beep(unsigned hertz, unsigned milliseconds) = 0;
  virtual void StartTone(unsigned hertz) = 0;
  virtual void StopTone() = 0;
  virtual uint32_t TimeOfDayMs() = 0;    // milliseconds since midnight
  virtual bool HasPointer() = 0;
};

// Chosen once at start by the entry; every console and palette call goes here.
void InstallHost(std::unique_ptr<Host> host);
Host& CurrentHost();

// Backends. Each returns nullptr with a one-line reason when it cannot start.
std::unique_ptr<Host> MakeWindowHost(int scale, std::string& error);   // scale 0: the largest that fits
std::unique_ptr<Host> MakeHeadlessHost(const std::string& scriptPath, std::string& error);
