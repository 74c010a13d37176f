// Sound through the sound helper: a small program that holds the sound library, started with the first sound and fed
// over a socket.
#include "platform/audio_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "base/short_string.h"
#include "platform/environment.h"
#include "platform/trace.h"

// Runs both ends of a request-and-answer exchange that plays sound in a separate process. On the
// player's side the sink's calls are packed into a request and go through Ask, which starts the
// helper if need be, sends the bytes and blocks until the one-byte answer. ServeAudio is the other
// end: it unpacks a request, calls its own sink and answers afterwards, so the caller is held for
// as long as the sound takes. A failure in starting, sending or waiting ends in GiveUp, after
// which failed_ keeps the sink silent.
extern char** environ;

namespace wrf {
namespace {

// Requests: one byte, then the fields in this machine's byte order; every
// request is answered by one byte once the helper's sink has returned.
constexpr char kAvailable = 'A', kTone = 'T', kEndTones = 'E', kSamples = 'S';
constexpr char kDone = 'K', kYes = 'Y', kNo = 'N';
// Beyond a sound's own length, how long an answer may take (the helper's
// sink gives up on a device after the length and a second).
constexpr int kAnswerGrace = 3000;

// Copies the value's raw bytes, so its type must match the ReadValue at the same place in
// ServeAudio: a double for the pitch, 32-bit unsigned for times, rates and counts.
template <typename T>
void Append(std::string& bytes, T value) {
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Goes on after partial sends. MSG_NOSIGNAL turns a vanished peer into a false return; without it
// SIGPIPE could end the program.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// An end of stream counts as failure even partway through a value, so true means all the bytes
// arrived.
bool ReadAll(int fd, void* data, std::size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(fd, at, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

template <typename T>
bool ReadValue(int fd, T& value) {
  return ReadAll(fd, &value, sizeof value);
}

void TraceSound(std::string_view what) {
  if (trace::On()) trace::Line("sound " + std::string(what));
}

}  // namespace

HelperAudio::HelperAudio(std::string helper, std::string device)
    : helper_(std::move(helper)), device_(std::move(device)) {}

HelperAudio::~HelperAudio() { End(); }

bool HelperAudio::Started() {
  if (socket_ >= 0) return true;
  if (failed_) return false;
  int ends[2];
  // Close-on-exec keeps the parent's end out of the helper. Were it inherited, the helper would
  // hold its own peer open and never read the end when End closes the socket.
  if (helper_.empty() || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    GiveUp("helper not started: " + (helper_.empty() ? std::string("not found") : std::string(std::strerror(errno))));
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  // The duplicates on standard input and output do not carry close-on-exec, so they survive into
  // the helper.
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  // Nothing of the sound library's ever reaches the screen.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_init(&attributes);
  // A group of its own: keys typed at the terminal (Ctrl-C) are the run's to handle.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<char*> argv{helper_.data(), device_.data(), nullptr};
  const int error = ::posix_spawn(&pid_, helper_.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[1]);
  // posix_spawn returns its error number and need not set errno.
  if (error != 0) {
    ::close(ends[0]);
    // Reset before GiveUp, because End waits for a child when pid_ is positive.
    pid_ = -1;
    GiveUp("helper " + helper_ + " not started: " + std::strerror(error));
    return false;
  }
  socket_ = ends[0];
  TraceSound("helper " + helper_ + " started for device " + device_);
  return true;
}

bool HelperAudio::Ask(const std::string& request, unsigned milliseconds, char* answer) {
  if (!Started()) return false;
  if (!WriteAll(socket_, request.data(), request.size())) {
    GiveUp("helper gone");
    return false;
  }
  pollfd wait{socket_, POLLIN, 0};
  // The cap keeps the sum within int and above zero, as a negative limit would make poll wait for
  // ever. An 83 ms tone gives 3083 ms.
  const int limit = static_cast<int>(std::min<unsigned>(milliseconds, 600'000)) + kAnswerGrace;
  int ready;
  do ready = ::poll(&wait, 1, limit);
  while (ready < 0 && errno == EINTR);
  char got = 0;
  // A helper that died also wakes poll; the read then finds the end of the stream and fails.
  if (ready <= 0 || !ReadAll(socket_, &got, 1)) {
    GiveUp(ready == 0 ? "helper does not answer" : "helper gone");
    return false;
  }
  if (answer) *answer = got;
  return true;
}

void HelperAudio::GiveUp(std::string_view why) {
  TraceSound(std::string(why) + "; silent from now on");
  failed_ = true;
  End();
}

// Closing comes first, since that is what tells the helper to finish. It then has about a second
// before it is killed, and is reaped either way. Both fields go back to -1, so a repeated call
// does nothing.
void HelperAudio::End() {
  if (socket_ >= 0) ::close(socket_);  // the helper ends when it reads the end
  socket_ = -1;
  if (pid_ <= 0) return;
  using std::chrono::steady_clock;
  const auto deadline = steady_clock::now() + std::chrono::seconds(1);
  while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
    if (steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  pid_ = -1;
}

bool HelperAudio::DeviceAvailable() {
  char answer = kNo;
  if (!Ask(std::string(1, kAvailable), 0, &answer)) return false;
  if (answer != kYes) TraceSound("no device " + device_);
  return answer == kYes;
}

void HelperAudio::Tone(double hertz, unsigned milliseconds) {
  // Silence before the first note needs no helper.
  if (!inTones_ && hertz <= 0) return;
  std::string request(1, kTone);
  Append(request, hertz);
  Append(request, static_cast<std::uint32_t>(milliseconds));
  // A failed request clears the flag, so EndTones has nothing to send.
  inTones_ = Ask(request, milliseconds);
}

void HelperAudio::EndTones() {
  if (inTones_) Ask(std::string(1, kEndTones), 0);
  inTones_ = false;
}

void HelperAudio::PlaySamples(unsigned rate, std::span<const std::uint8_t> samples) {
  if (samples.empty() || rate == 0) return;
  std::string request(1, kSamples);
  Append(request, static_cast<std::uint32_t>(rate));
  Append(request, static_cast<std::uint32_t>(samples.size()));
  request.append(reinterpret_cast<const char*>(samples.data()), samples.size());
  // 1111 samples at 11111 a second give 99 ms, rounded down; the grace in Ask covers the rest.
  Ask(request, static_cast<unsigned>(samples.size() * 1000 / rate));
}

void ServeAudio(int fd, AudioSink& sink) {
  for (char request; ReadAll(fd, &request, 1);) {
    char answer = kDone;
    if (request == kAvailable) {
      answer = sink.DeviceAvailable() ? kYes : kNo;
    } else if (request == kTone) {
      double hertz = 0;
      std::uint32_t milliseconds = 0;
      if (!ReadValue(fd, hertz) || !ReadValue(fd, milliseconds)) return;
      sink.Tone(hertz, milliseconds);
    } else if (request == kEndTones) {
      sink.EndTones();
    } else if (request == kSamples) {
      std::uint32_t rate = 0, count = 0;
      if (!ReadValue(fd, rate) || !ReadValue(fd, count)) return;
      std::vector<std::uint8_t> samples(count);
      if (!ReadAll(fd, samples.data(), count)) return;
      sink.PlaySamples(rate, samples);
    } else {
      // Requests carry no overall length, so after an unknown one the start of the next cannot be
      // found.
      return;  // not ours to guess at
    }
    if (!WriteAll(fd, &answer, 1)) return;
  }
}

std::string SoundHelperPath() {
  const std::string program = RunningProgramPath();
  const std::size_t slash = program.rfind('/');
  if (slash == std::string::npos) return {};
  return program.substr(0, slash + 1) + WRF_SOUND_HELPER_FROM_PROGRAM;
}

std::unique_ptr<AudioSink> MakeSystemAudio(std::string_view setting) {
  if (UpperCase(setting) == "OFF") return std::make_unique<NullAudio>();
  // No process starts here; an empty helper path shows up at the first request, as a trace line
  // and silence.
  return std::make_unique<HelperAudio>(SoundHelperPath(), setting.empty() ? "default" : std::string(setting));
}

}  // namespace wrf
