// wrfsound DEVICE: plays the tones and samples wrenfld sends on its standard input through ALSA's device.
#include <unistd.h>

#include "platform/audio_alsa.h"
#include "platform/audio_helper.h"

int main(int argc, char** argv) {
  if (argc != 2 || ::isatty(STDIN_FILENO)) {
    static constexpr char kUsage[] = "wrfsound is started by wrenfld to play its sounds.\n";
    (void)!::write(STDERR_FILENO, kUsage, sizeof kUsage - 1);
    return 2;
  }
  wrf::AlsaAudio audio(argv[1]);
  wrf::ServeAudio(STDIN_FILENO, audio);
  return 0;
}
